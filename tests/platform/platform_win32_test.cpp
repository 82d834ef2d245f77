// What only the Win32 side has: the hidden and system attributes, the
// command line, and the executable's own resources.
#include "platform/datafiles.h"
#include "platform/files.h"
#include "platform/process.h"
#include "app/failreason.h"
#include "app/plan.h"
#include "core/rename.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <string>
#include <vector>

using namespace testsupport;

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
    EXPECT_FALSE(platform::findpath(u"system.avi", platform::masknormal));
}

TEST(Win32MoveFile, CaseOnlyIsTheSameFile) {
    TempFolder dir;
    writefile("film.srt", "x");
    EXPECT_EQ(platform::movefile(u"film.srt", u"FILM.srt"), platform::success);
    EXPECT_EQ(readfile("FILM.srt"), "x");
}

// The device names and the names ending in a dot or a space, which Windows
// keeps or trims: refused before the rename is tried, with their own reason,
// and the plan says so too.
TEST(Win32ReservedNames, CheckNameRefusesThemAndTheRenameLeavesTheFile) {
    const struct {
        const char16_t* name;
        bool reserved;
    } cases[] = {
        {u"CON", true},         {u"con.srt", true},   {u"Nul.tar.gz", true}, {u"PRN.srt", true},
        {u"aux.SRT", true},     {u"COM1.srt", true},  {u"lpt9.srt", true},   {u"COM\u00b9.srt", true},
        {u"CON .srt", true},    {u"film.", true},     {u"film ", true},      {u"film.srt.", true},
        {u"CONSOLE.srt", false}, {u"COM0.srt", false}, {u"COM10.srt", false}, {u"xCON.srt", false},
        {u"LPT.srt", false},    {u"con-1.srt", false}, {u".srt", false},      {u"a.b c", false},
    };
    TempFolder dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(utf8(c.name));
        const platform::errcode code = platform::checkname(c.name);
        EXPECT_EQ(platform::kindoferror(code) == platform::errorkind::reserved, c.reserved) << code;
        if (!c.reserved)
            continue;
        writefile("sub.srt", "x");
        EXPECT_EQ(platform::movefile(u"sub.srt", c.name), platform::reservednameerror);
        platform::FolderHandle folder;
        ASSERT_EQ(folder.open(platform::getcurdir()), platform::success);
        EXPECT_EQ(folder.move(u"sub.srt", c.name), platform::reservednameerror);
        EXPECT_EQ(readfile("sub.srt"), "x");
    }
}

// A film "CON.avi" (which Windows 11 allows) gives its subtitle a name no
// earlier Windows does: the plan says so, and so does the rename's message.
TEST(Win32ReservedNames, ThePlanAndTheMessageGiveTheReason) {
    TempFolder dir;
    writefile("sub.srt", "x");
    const auto steps = app::makeplan({u"CON.avi"}, {u"sub.srt"}, core::RenameRules{});
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].outcome, app::PlanStep::reserved);
    const platform::errcode code = core::renamefile(steps[0].rename);
    EXPECT_EQ(app::renameerror(u"sub.srt", u"CON.srt", platform::kindoferror(code)),
              u"Не удалось переименовать sub.srt. Такое имя Windows не разрешает.");
    EXPECT_EQ(readfile("sub.srt"), "x");
}

// A file another program holds open without sharing its deletion cannot be
// renamed: that is the one case the system calls "in use", and the message
// keeps the old guess for it.
TEST(Win32MoveFile, AFileHeldOpenIsInUse) {
    TempFolder dir;
    writefile("rus.srt", "x");
    const HANDLE held = CreateFileW(L"rus.srt", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const platform::errcode code = platform::movefile(u"rus.srt", u"Film.srt");
    CloseHandle(held);
    EXPECT_EQ(platform::kindoferror(code), platform::errorkind::inuse) << code;
    EXPECT_EQ(app::renameerror(u"rus.srt", u"Film.srt", platform::kindoferror(code)),
              u"Не удалось переименовать rus.srt. Наверное, файл чем-то открыт.");
    EXPECT_EQ(readfile("rus.srt"), "x");
}

// The history written through a symbolic link goes to the file it leads to;
// the link stays a link, as on Linux.
TEST(Win32RecordFile, AHistoryThatIsALinkStaysALink) {
    TempFolder dir;
    CreateDirectoryW(L"elsewhere", nullptr);
    writefile("elsewhere/velmora.cnf", std::string(256, 'a'));
    const std::wstring target = (dir.path() / "elsewhere" / "velmora.cnf").wstring();
    if (!CreateSymbolicLinkW(L"velmora.cnf", target.c_str(), 0x2 /* without elevation */) &&
        !CreateSymbolicLinkW(L"velmora.cnf", target.c_str(), 0))
        GTEST_SKIP() << "no symbolic links here (" << GetLastError() << ")";
    // Wine makes a link of the host's file system, which it may not show as
    // one, nor resolve in a handle's final path.
    const bool shown = GetFileAttributesW(L"velmora.cnf") & FILE_ATTRIBUTE_REPARSE_POINT;
    {
        const HANDLE h = CreateFileW(L"velmora.cnf", 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                     0, nullptr);
        wchar_t final[MAX_PATH] = {};
        const DWORD n = h == INVALID_HANDLE_VALUE ? 0 : GetFinalPathNameByHandleW(h, final, MAX_PATH, 0);
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
        if (n == 0 || std::wstring_view(final, n).find(L"elsewhere") == std::wstring_view::npos)
            GTEST_SKIP() << "this system does not resolve a link in a handle's final path";
    }
    platform::RecordFile file;
    file.bind((dir.path() / "velmora.cnf").u16string());
    ASSERT_EQ(file.create(), platform::success);
    const std::string record(256, 'b');
    ASSERT_EQ(file.write(record.data(), record.size()), platform::success);
    ASSERT_EQ(file.close(), platform::success);
    EXPECT_EQ(readfile("elsewhere/velmora.cnf"), record);
    if (shown) {
        EXPECT_TRUE(GetFileAttributesW(L"velmora.cnf") & FILE_ATTRIBUTE_REPARSE_POINT);
    }
}

namespace {

using Words = std::vector<std::u16string>;

// Runs the probe beside this test program with exactly this command line
// after its name; its lines: the window's first argument, then velmora-cli's.
Words probe(const std::wstring& args) {
    wchar_t self[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring exe(self, length);
    exe = exe.substr(0, exe.find_last_of(L"\\/") + 1) + L"argsprobe.exe";
    std::wstring line = L"\"" + exe + L"\" " + args;

    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readend = nullptr, writeend = nullptr;
    if (!CreatePipe(&readend, &writeend, &inherit, 0))
        return {u"no pipe"};
    SetHandleInformation(readend, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdOutput = writeend;
    start.hStdError = writeend;
    start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process{};
    const BOOL started =
        CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &process);
    CloseHandle(writeend);
    if (!started) {
        CloseHandle(readend);
        return {u"not started"};
    }
    std::string out;
    char buf[4096];
    DWORD got = 0;
    while (ReadFile(readend, buf, sizeof buf, &got, nullptr) && got > 0)
        out.append(buf, got);
    CloseHandle(readend);
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);

    Words lines;
    std::size_t at = 0;
    for (std::size_t nl; (nl = out.find('\n', at)) != std::string::npos; at = nl + 1) {
        std::string text = out.substr(at, nl - at);
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(n), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
        lines.emplace_back(wide.begin(), wide.end());
    }
    return lines;
}

}  // namespace

TEST(Win32CommandLine, QuotesOpenAndCloseAndABackslashIsJustABackslash) {
    struct Case {
        std::u16string line;
        Words words;
    };
    const Case cases[] = {
        {u"\"C:\\\"", {u"C:\\"}},
        {u"\"C:\\a b\\\"", {u"C:\\a b\\"}},
        {u"C:\\a", {u"C:\\a"}},
        {u"\"a b\"c", {u"a bc"}},
        {u"", {}},
        {u" \t  ", {}},
        {u"velmora.exe \"C:\\Films\\\"", {u"velmora.exe", u"C:\\Films\\"}},
        {u"\"C:\\Program Files\\velmora.exe\"  \"C:\\Фильмы\\\"\tmore", {u"C:\\Program Files\\velmora.exe", u"C:\\Фильмы\\", u"more"}},
        {u"a\\\"b c\\\" d", {u"a\\b c\\", u"d"}},
        {u"x \"\" y", {u"x", u"", u"y"}},
        {u"\"open to the end", {u"open to the end"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::splitcommandline(c.line), c.words) << utf8(c.line);
}

TEST(Win32CommandLine, TheWindowsFolderArgumentAndTheCommandLineProgramsArguments) {
    struct Case {
        std::wstring args;
        Words lines;  // firstarg(), then arguments()
    };
    const Case cases[] = {
        // The window takes the folder as written; velmora-cli keeps the C
        // run time's reading, where \" is a quote.
        {L"\"C:\\Films\\\"", {u"C:\\Films\\", u"C:\\Films\""}},
        {L"\"C:\\My Films\" two", {u"C:\\My Films", u"C:\\My Films", u"two"}},
        {L"plan --json \"a b.srt\"", {u"plan", u"plan", u"--json", u"a b.srt"}},
        {L"", {u""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(utf8(std::u16string(c.args.begin(), c.args.end())));
        EXPECT_EQ(probe(c.args), c.lines);
    }
}

TEST(Win32Resources, VersionRecordIconAndManifest) {
    wchar_t self[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(self, &ignored);
    ASSERT_GT(size, 0u);
    std::string info(size, '\0');
    ASSERT_TRUE(GetFileVersionInfoW(self, 0, size, info.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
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
    const HRSRC manifest = FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_TRUE(manifest);
    const char* text = static_cast<const char*>(LockResource(LoadResource(nullptr, manifest)));
    const std::string xml(text, SizeofResource(nullptr, manifest));
    for (const char* part : {"PerMonitorV2", "Microsoft.Windows.Common-Controls", "asInvoker",
                             "8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a"})
        EXPECT_NE(xml.find(part), std::string::npos) << part;
}

// The folder's access list decides, as the system reads it: a list that
// lets everyone read but add nothing makes the folder one to keep no
// history in.
TEST(Win32FolderWritable, TheAccessListDecides) {
    testsupport::TempFolder dir;
    fs::create_directory("closed");
    // Everyone may read, list and enter; nobody may add a file or a folder.
    SECURITY_DESCRIPTOR sd;
    ASSERT_TRUE(InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION));
    SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
    PSID everyone = nullptr;
    ASSERT_TRUE(AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone));
    std::vector<BYTE> acl(sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(everyone));
    ASSERT_TRUE(InitializeAcl(reinterpret_cast<PACL>(acl.data()), static_cast<DWORD>(acl.size()), ACL_REVISION));
    ASSERT_TRUE(AddAccessAllowedAce(reinterpret_cast<PACL>(acl.data()), ACL_REVISION,
                                    FILE_GENERIC_READ | FILE_GENERIC_EXECUTE, everyone));
    ASSERT_TRUE(SetSecurityDescriptorDacl(&sd, TRUE, reinterpret_cast<PACL>(acl.data()), FALSE));
    const std::wstring closed = (dir.path() / "closed").wstring();
    const bool set = SetFileSecurityW(closed.c_str(), DACL_SECURITY_INFORMATION, &sd);
    FreeSid(everyone);
    ASSERT_TRUE(set) << GetLastError();
    EXPECT_FALSE(platform::folderwritable((dir.path() / "closed").u16string()));
    EXPECT_TRUE(platform::folderwritable(dir.u16()));
}
