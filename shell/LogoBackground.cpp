/*
 * Paints a window's background by the intro flag: while the intro plays, the logo bitmap, loaded
 * on first need and kept in g_LogoBitmap; once it ends, no picture, and the kept logo is freed.
 */
#include "shell/LogoBackground.h"

#include "core/AppFolder.h"
#include "core/DataFileReport.h"
#include "shell/AppGlobals.h"

std::unique_ptr<BitmapImage_t> g_LogoBitmap;

void EraseBackground(WindowHandle_t hwnd)
{
    WindowLayer_t& layer = GetWindowLayer();
    if (!g_IntroPlaying) {
        layer.PaintBackground(hwnd, nullptr, 0, 0, 0);
        g_LogoBitmap.reset();
        return;
    }
    if (!g_LogoBitmap) {
        auto logo = std::make_unique<BitmapImage_t>();
        // Tried again at every paint of the intro; named once.
        const std::string path = GetAppFolder() + "logo.bmp";
        std::string why;
        if (!ImageLoadBmpFile(path, *logo, &why)) {
            ReportDataFileFault(path, why);
            return;
        }
        g_LogoBitmap = std::move(logo);
    }
    // The row stride is width * 4, so each pixel takes four bytes and rows are packed with no
    // padding.
    layer.PaintBackground(hwnd, g_LogoBitmap->pixels.data(), static_cast<int>(g_LogoBitmap->width),
                          static_cast<int>(g_LogoBitmap->height), static_cast<int>(g_LogoBitmap->width * 4));
}
