// The background of the game's windows: the logo during the intro, black after it.
#include "InputFixture.h"

#include "platform/fs/AppFolder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// A 24-bit bitmap file of one colour.
void WriteBmp(const std::string& path, int width, int height, uint32_t rgb)
{
    const int rowBytes = (width * 3 + 3) & ~3;
    const uint32_t dataSize = static_cast<uint32_t>(rowBytes * height);
    std::vector<uint8_t> file(54 + dataSize, 0);
    const auto put32 = [&file](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            file[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<uint32_t>(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));
    file[26] = 1;
    file[28] = 24;
    put32(34, dataSize);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &file[54 + static_cast<size_t>(y) * rowBytes + x * 3];
            p[0] = static_cast<uint8_t>(rgb);
            p[1] = static_cast<uint8_t>(rgb >> 8);
            p[2] = static_cast<uint8_t>(rgb >> 16);
        }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                static_cast<std::streamsize>(file.size()));
}

class Background : public InputFixture
{
protected:
    void SetUp() override
    {
        InputFixture::SetUp();
        m_Folder = std::filesystem::current_path() / "background";
        std::filesystem::remove_all(m_Folder);
        std::filesystem::create_directories(m_Folder);
        FsSetAppFolder(m_Folder.string());
        g_FullScreen = 0;
    }
    void TearDown() override
    {
        FsSetAppFolder("");
        std::filesystem::remove_all(m_Folder);
        InputFixture::TearDown();
    }
    intptr_t Erase(WindowHandle_t window = kViewWindow) { return Send(window, WM_ERASEBKGND); }
    std::vector<std::string> Paints() const
    {
        std::vector<std::string> paints;
        for (const std::string& call : layer.calls)
            if (call.rfind("PaintBackground", 0) == 0)
                paints.push_back(call);
        return paints;
    }
    std::string LogoPath() const { return (m_Folder / "logo.bmp").string(); }

private:
    std::filesystem::path m_Folder;
};

TEST_F(Background, TheLogoDuringTheIntroThenBlackWithTheLogoReleased)
{
    WriteBmp(LogoPath(), 64, 48, 0x3366CC);
    Start();
    g_IntroPlaying = 1;
    EXPECT_EQ(Erase(), 1);
    ASSERT_NE(g_LogoBitmap, nullptr);
    const BitmapImage_t* logo = g_LogoBitmap.get();
    EXPECT_EQ(logo->At(0, 0), 0x3366CCu);
    // Loaded once: later erases use the same picture, even after the file has gone.
    std::filesystem::remove(LogoPath());
    input->CreateFullscreenWindow();
    EXPECT_EQ(Erase(kPopupWindow), 1);
    EXPECT_EQ(g_LogoBitmap.get(), logo);

    g_IntroPlaying = 0;
    EXPECT_EQ(Erase(), 1);
    EXPECT_EQ(g_LogoBitmap, nullptr);
    EXPECT_EQ(Erase(kPopupWindow), 1);
    EXPECT_EQ(Paints(), (std::vector<std::string>{"PaintBackground view 64x48", "PaintBackground popup 64x48",
                                                  "PaintBackground view black", "PaintBackground popup black"}));
    EXPECT_TRUE(layer.messageBoxes.empty());
}

TEST_F(Background, NoLogoFilePaintsNothingSaysNothingAndTriesAgain)
{
    Start();
    g_IntroPlaying = 1;
    EXPECT_EQ(Erase(), 1);
    EXPECT_EQ(g_LogoBitmap, nullptr);
    // A file that is no bitmap is no logo either.
    std::ofstream(LogoPath()) << "not a picture";
    EXPECT_EQ(Erase(), 1);
    EXPECT_TRUE(Paints().empty());
    EXPECT_TRUE(layer.messageBoxes.empty());

    WriteBmp(LogoPath(), 8, 6, 0xFFFFFF);
    EXPECT_EQ(Erase(), 1);
    EXPECT_EQ(Paints(), (std::vector<std::string>{"PaintBackground view 8x6"}));
}

} // namespace
