// What only the Win32 side has: the hidden and system attributes, and the
// executable's own resources.
#include "platform.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <set>

using namespace testsupport;

// Lists one folder twice, once with each mask. The names go into sets, so the order in which the
// listing delivers them does not matter.
TEST(Win32ListFolder, HiddenAndSystemFilesOnlyWithTheFullMask) {
    TempFolder dir;
    for (const char* name : {"plain.avi", "hidden.avi", "system.avi"})
        writefile(name);
    makehidden("hidden.avi");
    makesystem("system.avi");
    std::set<std::u16string> all, normal;
    platform::listfolder(u"", platform::maskall, [&](std::u16string&& n) { all.insert(n); });
    platform::listfolder(u"", platform::masknormal, [&](std::u16string&& n) { normal.insert(n); });
    EXPECT_TRUE(all.count(u"hidden.avi") && all.count(u"system.avi") && all.count(u"plain.avi"));
    EXPECT_FALSE(normal.count(u"hidden.avi") || normal.count(u"system.avi"));
    EXPECT_TRUE(normal.count(u"plain.avi"));
    // The file exists, so a miss here shows that findpath applies the mask just as the listing
    // does.
    EXPECT_FALSE(platform::findpath(u"system.avi", platform::masknormal));
}

TEST(Win32MoveFile, CaseOnlyIsTheSameFile) {
    TempFolder dir;
    writefile("film.srt", "x");
    // Where case does not tell names apart, the target already exists as the source itself, so
    // this move must not be refused as a clash.
    EXPECT_EQ(platform::movefile(u"film.srt", u"FILM.srt"), platform::success);
    EXPECT_EQ(readfile("FILM.srt"), "x");
}

TEST(Win32Resources, VersionRecordIconAndManifest) {
    wchar_t self[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
    DWORD ignored = 0;
    // A size of zero means there is no version record, so it is checked before the buffer is made
    // from it.
    const DWORD size = GetFileVersionInfoSizeW(self, &ignored);
    ASSERT_GT(size, 0u);
    std::string info(size, '\0');
    ASSERT_TRUE(GetFileVersionInfoW(self, 0, size, info.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The pointer returned leads into info, which must outlive each use of it.
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // The high word is the major number and the low word the minor: 0x00010000 is 1.0, and with
    // the zero below it 1.0.0.0.
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
    for (const wchar_t* key : {L"\\StringFileInfo\\040904E4\\FileDescription",
                               L"\\StringFileInfo\\040904E4\\ProductName"}) {
        wchar_t* value = nullptr;
        ASSERT_TRUE(VerQueryValueW(info.data(), key, reinterpret_cast<void**>(&value), &length));
        EXPECT_EQ(std::wstring(value), L"velmora");
    }
    EXPECT_TRUE(FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14)));  // the icon group
    // Type 14 is a group icon and type 24 a manifest.
    const HRSRC manifest = FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_TRUE(manifest);
    const char* text = static_cast<const char*>(LockResource(LoadResource(nullptr, manifest)));
    // A resource has no closing zero, so its length has to come from SizeofResource.
    const std::string xml(text, SizeofResource(nullptr, manifest));
    for (const char* part : {"PerMonitorV2", "Microsoft.Windows.Common-Controls", "asInvoker",
                             "8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a"})
        EXPECT_NE(xml.find(part), std::string::npos) << part;
}
