// The question as a real Windows dialog: its controls, its results and its
// keyboard.
#include "harness.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <iterator>

using namespace harness;
using win32::TForm2;

namespace {

// One expected control. The name is the key the test looks it up by; the other fields are what the
// live window must report back.
struct Design {
    const wchar_t* name;
    win32::Box at;  // width 0: sized to its text
    const wchar_t* text;
    const wchar_t* face;
    bool bold;
};

// Boxes are x, y, width, height inside the form: Button1 spans x 112 to 112 + 129 = 241, leaving
// 47 before Button2 at 288. The labels carry no size, since theirs follows from the text and font.
const Design designs[] = {
    {L"Button1", {112, 104, 129, 49}, L"Да, давай уже", L"MS Sans Serif", false},
    {L"Button2", {288, 104, 137, 49}, L"Стоп, тут чёто не то", L"MS Sans Serif", false},
    {L"CheckBox1", {16, 112, 89, 33}, L"ДА для всех", L"MS Sans Serif", false},
    {L"Label1", {16, 16, 0, 0}, L"Label1", L"Courier New", true},
    {L"Label2", {16, 40, 0, 0}, L"в", L"MS Sans Serif", false},
    {L"Label3", {16, 64, 0, 0}, L"Label3", L"Courier New", true},
};

// Opens the dialog over `owner` and lets `user` act in it once it shows.
int ask(TForm2& form, HWND owner, std::function<void()> user) {
    // The step has to be registered before showmodal, which returns only once the dialog has
    // closed. It returns false to be called again on a later turn and true when it is finished.
    whileopen([&form, user] {
        if (!IsWindowVisible(form.hwnd()))
            return false;
        user();
        return true;
    });
    const int result = form.showmodal(owner);
    // Fails when the dialog closed before `user` ran, so a result that came about by itself
    // doesn't pass for an answer.
    EXPECT_TRUE(stepsdone());
    return result;
}

// Every test gets its own form and owner window. The form is a member, so it is built before the
// owner window and outlives it in the destructor.
class Form2 : public ::testing::Test {
protected:
    Form2() {
        owner_ = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    ~Form2() override { DestroyWindow(owner_); }
    HWND button(TForm2::Id id) const { return form_.control(id); }

    TForm2 form_;
    HWND owner_;
};

TEST_F(Form2, ControlsAtTheirPlacesWithTheirTextsAndFonts) {
    for (const Design& d : designs) {
        // Narrows the name character by character, which works because the control names are plain
        // ASCII.
        SCOPED_TRACE(testing::Message() << std::string(d.name, d.name + wcslen(d.name)));
        HWND c = win32::findcontrol(form_.hwnd(), d.name);
        // An assertion rather than an expectation: everything below reads from this window.
        ASSERT_TRUE(c);
        EXPECT_EQ(win32::textof(c), d.text);
        EXPECT_EQ(fontface(c), d.face);
        const LOGFONTW lf = fontof(c);
        // A negative height measures the characters themselves, without the internal leading that
        // a positive cell height includes.
        EXPECT_EQ(lf.lfHeight, -11);
        EXPECT_EQ(lf.lfWeight >= FW_BOLD, d.bold);
        if (d.bold) {
            EXPECT_EQ(lf.lfCharSet, RUSSIAN_CHARSET);
        }
        const win32::Box at = placeof(c);
        if (d.at.w > 0) {
            EXPECT_EQ(at, d.at);
        } else {
            // Measured through the control itself, so the expected size follows its font instead
            // of numbers fixed here.
            const SIZE text = win32::textextent(c, d.text);
            EXPECT_EQ(at, (win32::Box{d.at.x, d.at.y, text.cx, text.cy}));
        }
    }
}

TEST_F(Form2, AFixedDialogHiddenUntilAsked) {
    EXPECT_EQ(win32::textof(form_.hwnd()), L"Переименовать");
    EXPECT_FALSE(IsWindowVisible(form_.hwnd()));
    RECT client;
    GetClientRect(form_.hwnd(), &client);
    // A client rectangle starts at 0, 0, so right and bottom are the width and height. The test
    // for long names expects this same 547 before growing and after shrinking back.
    EXPECT_EQ(client.right, 547);
    EXPECT_EQ(client.bottom, 170);
    const LONG_PTR style = GetWindowLongPtrW(form_.hwnd(), GWL_STYLE);
    EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    EXPECT_TRUE(style & WS_SYSMENU);  // the close box
    // Windows takes a system colour as a class brush in the form index + 1, which keeps 0 free to
    // mean no brush.
    EXPECT_EQ(GetClassLongPtrW(form_.hwnd(), GCLP_HBRBACKGROUND), COLOR_BTNFACE + 1);
    for (TForm2::Id id : {TForm2::Button1, TForm2::Button2})
        EXPECT_EQ(GetWindowLongPtrW(button(id), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON) << "no default button";
    EXPECT_TRUE(IsWindowVisible(button(TForm2::CheckBox1)) || !IsWindowVisible(form_.hwnd()));
    EXPECT_EQ(SendMessageW(button(TForm2::CheckBox1), BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(Form2, ButtonsAndTheCloseBoxGiveTheirResults) {
    struct Case {
        const char* how;
        std::function<void(TForm2&)> act;
        int result;
    };
    // All cases reopen the same form, so an answer left over from the one before would show up as
    // a wrong result. The Enter cases move the focus first: the focused button must answer, not a
    // fixed one.
    const Case cases[] = {
        {"Button1", [](TForm2& f) { click(f.control(TForm2::Button1)); }, TForm2::yes},
        {"Button2", [](TForm2& f) { click(f.control(TForm2::Button2)); }, TForm2::no},
        {"close box", [](TForm2& f) { PostMessageW(f.hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0); }, TForm2::no},
        {"Enter on Button1",
         [](TForm2& f) {
             SetFocus(f.control(TForm2::Button1));
             presskey(f.hwnd(), VK_RETURN);
         },
         TForm2::yes},
        {"Enter on Button2",
         [](TForm2& f) {
             SetFocus(f.control(TForm2::Button2));
             presskey(f.hwnd(), VK_RETURN);
         },
         TForm2::no},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        EXPECT_EQ(ask(form_, owner_, [&] { c.act(form_); }), c.result);
        // Hidden again and the owner enabled again, as the next case needs both to start from the
        // same state.
        EXPECT_FALSE(IsWindowVisible(form_.hwnd()));
        EXPECT_TRUE(IsWindowEnabled(owner_));
    }
}

TEST_F(Form2, WhileOpenTheOwnerTakesNoInput) {
    bool disabled = false;
    ask(form_, owner_, [&] {
        // Read while the dialog is open and before the click that ends it; afterwards the owner is
        // enabled again.
        disabled = !IsWindowEnabled(owner_);
        click(button(TForm2::Button2));
    });
    EXPECT_TRUE(disabled);
}

TEST_F(Form2, EscapeAndEnterOffAButtonDoNotClose) {
    // The keys first; Button1 only on a later turn of the dialog's loop,
    // which a closed dialog never reaches.
    int turn = 0;
    // Registered directly instead of through ask, because the step needs two turns.
    whileopen([&] {
        if (!IsWindowVisible(form_.hwnd()))
            return false;
        if (turn++ == 0) {
            presskey(form_.hwnd(), VK_ESCAPE);
            SetFocus(button(TForm2::CheckBox1));
            presskey(form_.hwnd(), VK_RETURN);
            return false;
        }
        click(button(TForm2::Button1));
        return true;
    });
    // Had Escape or Enter closed the dialog, the second turn would never have come and stepsdone
    // would fail, whatever the result.
    EXPECT_EQ(form_.showmodal(owner_), TForm2::yes);
    EXPECT_TRUE(stepsdone());
    EXPECT_EQ(SendMessageW(button(TForm2::CheckBox1), BM_GETCHECK, 0, 0), BST_UNCHECKED) << "Enter ticks nothing";
}

TEST_F(Form2, FocusStartsOnButton1AndComesBackWhereItWas) {
    HWND first = nullptr, second = nullptr;
    bool framed = false;
    ask(form_, owner_, [&] {
        first = GetFocus();
        // The flag set means focus frames are hidden, so a clear flag means they are drawn.
        framed = !(SendMessageW(form_.hwnd(), WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS);
        presskey(form_.hwnd(), VK_TAB);  // to Button2
        // Closed by a message because clicking a button could move the focus that the second
        // opening has to find on Button2.
        PostMessageW(form_.hwnd(), WM_CLOSE, 0, 0);
    });
    ask(form_, owner_, [&] {
        second = GetFocus();
        click(button(TForm2::Button1));
    });
    EXPECT_EQ(first, button(TForm2::Button1));
    EXPECT_TRUE(framed) << "the focus frame shows";
    EXPECT_EQ(second, button(TForm2::Button2));
}

TEST_F(Form2, TabGoesThroughTheButtonsAndTheCheckBox) {
    std::vector<HWND> order;
    ask(form_, owner_, [&] {
        // Four reads for three stops: the last one shows that Tab wraps from the check box to
        // Button1. The focus is noted before each Tab, so the starting control counts too.
        for (int k = 0; k < 4; ++k) {
            order.push_back(GetFocus());
            presskey(form_.hwnd(), VK_TAB);
        }
        click(button(TForm2::Button2));
    });
    EXPECT_EQ(order, (std::vector<HWND>{button(TForm2::Button1), button(TForm2::Button2),
                                        button(TForm2::CheckBox1), button(TForm2::Button1)}));
}

// A tool is identified by its owner window together with its id, here the control's handle. The
// buffer starts zeroed, so a tool without text gives an empty string.
std::wstring tiptext(HWND tooltip, HWND owner, HWND tool) {
    wchar_t buffer[1024] = {};
    TTTOOLINFOW info{};
    info.cbSize = sizeof info;
    info.hwnd = owner;
    info.uId = reinterpret_cast<UINT_PTR>(tool);
    info.lpszText = buffer;
    // The size passed is in characters and caps what is copied. Sending, not posting, keeps the
    // local buffer valid until the text is in it.
    SendMessageW(tooltip, TTM_GETTEXTW, std::size(buffer), reinterpret_cast<LPARAM>(&info));
    return buffer;
}

// The question grows wider to show both names whole, up to its monitor's
// work area; only a name wider than that is shortened, keeping its start,
// its episode's number and its extension, and is whole in the label's
// tooltip.
TEST_F(Form2, AQuestionGrowsForLongNamesAndShortensOnlyBeyondTheWorkArea) {
    HWND label1 = button(TForm2::Label1);
    HWND label3 = button(TForm2::Label3);
    auto clientwidth = [&] {
        RECT client;
        GetClientRect(form_.hwnd(), &client);
        return static_cast<int>(client.right);
    };
    auto inside = [&](HWND label) {
        const win32::Box at = placeof(label);
        return at.x + at.w <= clientwidth();
    };
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    // cbSize must be set before the call. A form lying on no monitor is measured against the
    // primary one.
    GetMonitorInfoW(MonitorFromWindow(form_.hwnd(), MONITOR_DEFAULTTOPRIMARY), &monitor);
    const int work = monitor.rcWork.right - monitor.rcWork.left;

    const std::wstring sub = L"[Erai-raws] Hitoribocchi no Marumaru Seikatsu - 05 [1080p CR WEB-DL AVC AAC][MultiSub][ABCD1234].rus.srt";
    const std::wstring film = L"[Erai-raws] Hitoribocchi no Marumaru Seikatsu - 05 [1080p CR WEB-DL AVC AAC][MultiSub][ABCD1234].srt ?";
    // Both names must fit the work area for the checks below to hold, so the test needs a screen
    // wide enough for them.
    form_.setlabels({{TForm2::Label1, sub}, {TForm2::Label3, film}});
    EXPECT_EQ(win32::textof(label1), sub);
    EXPECT_EQ(win32::textof(label3), film);
    EXPECT_EQ(tiptext(form_.tooltip(), form_.hwnd(), label3), L"");
    EXPECT_GT(clientwidth(), 547);
    RECT frame;
    GetWindowRect(form_.hwnd(), &frame);
    EXPECT_LE(frame.right - frame.left, work);
    EXPECT_TRUE(inside(label1));
    EXPECT_TRUE(inside(label3));

    // Wider than the work area: as wide as that, the name shortened.
    const std::wstring huge = L"[Erai-raws] Фильм " + std::wstring(300, L'Ж') + L" - 05 [1080p CR WEB-DL AVC AAC][MultiSub].srt ?";
    form_.setlabels({{TForm2::Label1, sub}, {TForm2::Label3, huge}});
    const std::wstring shown = win32::textof(label3);
    // The fixed start "[Erai-raws] Фильм " is 18 characters, so the 19th is the first of the 300
    // repeated letters.
    EXPECT_EQ(shown.substr(0, 19), L"[Erai-raws] Фильм Ж");
    // The ellipsis stands directly against the dash: the space before it goes with the part cut
    // out.
    EXPECT_NE(shown.find(L"…- 05"), std::wstring::npos) << shown.size();
    EXPECT_EQ(shown.substr(shown.size() - 6), L".srt ?");
    EXPECT_EQ(tiptext(form_.tooltip(), form_.hwnd(), label3), huge);
    EXPECT_EQ(win32::textof(label1), sub);
    GetWindowRect(form_.hwnd(), &frame);
    EXPECT_LE(frame.right - frame.left, work);
    // Up to two pixels short of the work area still counts as using all of it.
    EXPECT_GE(frame.right - frame.left, work - 2);
    EXPECT_TRUE(inside(label3));

    // Names that fit the design: its size again, no tooltip.
    form_.setlabels({{TForm2::Label1, L"film.srt"}, {TForm2::Label3, L"Film.srt ?"}});
    // Follows the huge name on purpose: the widened form and the tooltip text it left must both be
    // undone.
    EXPECT_EQ(win32::textof(label3), L"Film.srt ?");
    EXPECT_EQ(tiptext(form_.tooltip(), form_.hwnd(), label3), L"");
    EXPECT_EQ(clientwidth(), 547);
}

// A key held down repeats: the repeats of the Enter that opened the question
// never answer it; an Enter pressed in it does, once.
TEST_F(Form2, AHeldEnterAnswersNothing) {
    int turn = 0;
    bool stillopen = false;
    whileopen([&] {
        if (!IsWindowVisible(form_.hwnd()))
            return false;
        HWND yes = button(TForm2::Button1);
        if (turn++ == 0) {
            SetFocus(yes);
            // Bit 30 of the parameter says the key was already down, which marks a repeat; the low
            // 1 is the repeat count.
            for (int k = 0; k < 5; ++k)
                PostMessageW(yes, WM_KEYDOWN, VK_RETURN, 1 | (1 << 30));
            return false;  // the dialog's own loop hands them out
        }
        stillopen = true;
        presskey(form_.hwnd(), VK_RETURN);
        return true;
    });
    EXPECT_EQ(form_.showmodal(owner_), TForm2::yes);
    EXPECT_TRUE(stepsdone());
    // The result alone can't tell: a repeat that answered would also give yes, but the dialog
    // would be gone before the second turn set this.
    EXPECT_TRUE(stillopen);
}

}  // namespace
