// A profile kept as a symbolic link (into a dotfiles folder, say): a save replaces the file the link leads
// to, beside that file, and the link stays a link.
#include "platform/profile/ProfileFile.h"
#include "platform/profile/RegistryProfile.h"
#include "tests/platform/profile/ProfileFixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace stdfs = std::filesystem;

namespace {

// Lists the names of a folder's direct entries, without recursing.
std::set<std::string> FolderNames(const stdfs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : stdfs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

struct Link_t
{
    const char* at;   // under the scratch folder
    const char* leads; // the link's text: relative to the link's folder, or "@" + a path under the scratch folder
};

struct LinkCase_t
{
    const char* name;
    std::vector<Link_t> links; // the first one is the profile
    const char* target;        // the file that the chain ends on, under the scratch folder
    // When false, no file is written at the target, so the save must create it; the case then
    // expects only the two saved keys and mode 0644.
    bool targetExists;
};

TEST(ProfileLink, ASaveReplacesTheFileTheLinksLeadToAndKeepsEveryLink)
{
    const stdfs::path root = stdfs::current_path() / "links";
    const LinkCase_t cases[] = {
        {"absolute link into another folder", {{"config/Velmora.ini", "@dotfiles/Velmora.ini"}}, "dotfiles/Velmora.ini", true},
        {"relative link", {{"config/Velmora.ini", "../dotfiles/velmora.ini"}}, "dotfiles/velmora.ini", true},
        {"dangling link", {{"config/Velmora.ini", "@dotfiles/new.ini"}}, "dotfiles/new.ini", false},
        {"dangling relative link", {{"config/Velmora.ini", "../dotfiles/new.ini"}}, "dotfiles/new.ini", false},
        // A relative link counts from its own folder, not from the first link's.
        {"chain through a link in another folder",
         {{"config/Velmora.ini", "../hop/Velmora.ini"}, {"hop/Velmora.ini", "../dotfiles/deep/real.ini"}},
         "dotfiles/deep/real.ini", true},
        {"chain ending on a dangling link",
         {{"config/Velmora.ini", "@hop/a.ini"}, {"hop/a.ini", "b.ini"}, {"hop/b.ini", "../dotfiles/made.ini"}},
         "dotfiles/made.ini", false},
    };
    // Every case starts from an emptied scratch folder, so an earlier case's links and files
    // cannot change its result.
    for (const LinkCase_t& c : cases) {
        SCOPED_TRACE(c.name);
        stdfs::remove_all(root);
        // The target's folders exist before every save, so each case asks the save to create at
        // most the file, never a folder.
        stdfs::create_directories(root / "dotfiles" / "deep");
        for (const Link_t& link : c.links) {
            // create_symlink makes no parent folders, so each link's folder, such as hop, is made
            // first.
            stdfs::create_directories((root / link.at).parent_path());
            // "@dotfiles/Velmora.ini" becomes an absolute path under root.
            // "../dotfiles/velmora.ini" is stored as written and resolves from config, the link's
            // own folder.
            const std::string text = link.leads[0] == '@' ? (root / (link.leads + 1)).string() : link.leads;
            stdfs::create_symlink(text, root / link.at);
        }
        const stdfs::path target = root / c.target;
        if (c.targetExists) {
            // WriteFixture takes a path below the current folder, hence "links" and not root.
            WriteFixture((stdfs::path("links") / c.target).string(), "; mine\n[a]\nx=1\n");
            // Narrowed to 0600 so the mode check below shows that the replacement keeps the old
            // file's permissions.
            stdfs::permissions(target, stdfs::perms::owner_read | stdfs::perms::owner_write);
        }
        const std::string profile = (root / c.links[0].at).string();

        RegistryProfile_t registry(profile);
        // Reading follows the whole chain: an existing target gives "1", and a dangling one reads
        // as no file.
        EXPECT_EQ(registry.GetString("a", "x", "none"), c.targetExists ? "1" : "none");
        // y is new and x is replaced. In an existing file x keeps its line and y follows it; in a
        // new file the keys stand in write order.
        ASSERT_TRUE(registry.WriteString("a", "y", "2")) << registry.GetLastError();
        ASSERT_TRUE(registry.WriteString("a", "x", "3")) << registry.GetLastError();

        // Every link is still the same link, and the file at its end holds the save.
        for (const Link_t& link : c.links) {
            ASSERT_TRUE(stdfs::is_symlink(root / link.at)) << link.at;
            // The text is compared as written, so a link turned into a file, or rewritten as a
            // resolved path, fails here.
            const std::string text = link.leads[0] == '@' ? (root / (link.leads + 1)).string() : link.leads;
            EXPECT_EQ(stdfs::read_symlink(root / link.at).string(), text) << link.at;
        }
        // The chain must end on a regular file holding the save, not on another link.
        ASSERT_FALSE(stdfs::is_symlink(target));
        EXPECT_EQ(ReadFixture(target.string()), c.targetExists ? "; mine\n[a]\nx=3\ny=2\n" : "[a]\ny=2\nx=3\n");
        struct stat info {};
        ASSERT_EQ(::stat(target.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, c.targetExists ? 0600u : 0644u);
        // No temporary file anywhere.
        for (const char* folder : {"config", "dotfiles", "dotfiles/deep", "hop"}) {
            if (!stdfs::exists(root / folder))
                continue;
            for (const std::string& name : FolderNames(root / folder))
                EXPECT_EQ(name.find(".ini."), std::string::npos) << folder << "/" << name;
        }
    }
    stdfs::remove_all(root);
}

// a.ini and b.ini point at each other, so resolution never ends. The replacement must fail, name
// the profile, mention symbolic links in its error, and add no file.
TEST(ProfileLink, ALoopOfLinksFailsAndLeavesTheLinks)
{
    const stdfs::path root = stdfs::current_path() / "link-loop";
    stdfs::remove_all(root);
    stdfs::create_directories(root);
    stdfs::create_symlink("b.ini", root / "a.ini");
    stdfs::create_symlink("a.ini", root / "b.ini");
    std::string error;
    EXPECT_FALSE(ProfileReplaceFile((root / "a.ini").string(), "[a]\nx=1\n", &error));
    EXPECT_NE(error.find("a.ini"), std::string::npos) << error;
    EXPECT_NE(error.find("symbolic links"), std::string::npos) << error;
    EXPECT_TRUE(stdfs::is_symlink(root / "a.ini"));
    EXPECT_EQ(FolderNames(root), (std::set<std::string>{"a.ini", "b.ini"}));
    stdfs::remove_all(root);
}

TEST(ProfileLink, LeftoversAreLookedForBesideTheLinkedFile)
{
    const stdfs::path root = stdfs::current_path() / "link-leftovers";
    stdfs::remove_all(root);
    WriteFixture("link-leftovers/dotfiles/real.ini", "[a]\nx=1\n");
    WriteFixture("link-leftovers/dotfiles/real.ini.Ab3xYz", "x");
    stdfs::create_directories(root / "config");
    // The leftover sits beside real.ini, not beside the link in config, so removal must follow the
    // link to the target's folder.
    stdfs::create_symlink("../dotfiles/real.ini", root / "config" / "Velmora.ini");
    ProfileRemoveLeftovers((root / "config" / "Velmora.ini").string());
    EXPECT_EQ(FolderNames(root / "dotfiles"), std::set<std::string>{"real.ini"});
    stdfs::remove_all(root);
}

} // namespace
