// The main window's controls and their wiring to the commands.
#include "ui/Unit1.h"

#include "ui/Unit2.h"
#include "ui/anchorlayout.h"
#include "ui/convert.h"
#include "ui/dialogs.h"
#include "ui/fonts.h"
#include "ui/formcontrols.h"
#include "ui/icon.h"
#include "ui/listbox.h"
#include "ui/planwindow.h"
#include "ui/undoquestion.h"
#include "ui/windowlook.h"

#include "app/shown.h"
#include "platform/text.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QTimer>
#include <QAbstractItemView>

// Controls are made first, then looked up by name, then connected. The signals are connected last,
// so the initial tick of RadioButton1 reaches no handler, and window_ is told nothing while the
// window is being built.
TForm1::TForm1(TForm2& form2, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent),
      form2_(form2),
      dialogs_(dialogs),
      window_(*this) {
    const app::forms::Form& form = app::forms::form1;
    setObjectName(qs(form.name));
    setWindowTitle(qs(app::windowcaption()));
    setWindowIcon(velmoraicon());
    setFont(windowfont());
    buttonfacebackground(this);
    setAcceptDrops(true);

    // The form's client size becomes the layout's design size, and with it the smallest size of
    // the window. The formcontrol() lookups below find the controls by name, so they must follow
    // this call.
    makecontrols(form, this, new AnchorLayout(QSize(form.client.w, form.client.h), this));
    ListBox1 = formcontrol<ListBox>(this, u"ListBox1");
    ListBox2 = formcontrol<ListBox>(this, u"ListBox2");
    Button1 = formcontrol<QPushButton>(this, u"Button1");
    Button2 = formcontrol<QPushButton>(this, u"Button2");
    Button3 = formcontrol<QPushButton>(this, u"Button3");
    RadioButton1 = formcontrol<QRadioButton>(this, u"RadioButton1");
    RadioButton2 = formcontrol<QRadioButton>(this, u"RadioButton2");
    Button4 = formcontrol<QPushButton>(this, u"Button4");
    ComboBox1 = formcontrol<QComboBox>(this, u"ComboBox1");
    Label1 = formcontrol<QLabel>(this, u"Label1");
    Label1->lower();  // under the folder box

    // Only the ticked radio button is a tab stop.
    auto tabstops = [this] {
        // ClickFocus keeps the unticked button within the mouse's reach while Tab passes it by.
        RadioButton1->setFocusPolicy(RadioButton1->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
        RadioButton2->setFocusPolicy(RadioButton2->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    };
    RadioButton1->setChecked(true);
    // Called by hand once, because the tick above came before the connection.
    tabstops();
    connect(RadioButton1, &QRadioButton::toggled, this, tabstops);
    // The two radio buttons exclude each other, so this one's signal tells of a change of either:
    // ticked means subsasfilm, unticked filmassubs.
    connect(RadioButton1, &QRadioButton::toggled, this, [this](bool ticked) {
        window_.setdirection(ticked ? core::Direction::subsasfilm : core::Direction::filmassubs);
    });

    // The user's selection; the program's own changes of the lists pass by.
    auto selection = [this](ListBox* box, app::Side side) {
        // This is tied to the selection model the box has now. Giving the box another model would
        // replace its selection model, and the user's choices would no longer arrive here.
        connect(box->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, box, side] {
            if (!updating_)
                window_.select(side, box->itemindex());
        });
    };
    selection(ListBox1, app::Side::films);
    selection(ListBox2, app::Side::subtitles);
    // A drag within a list, and Alt+Up and Alt+Down there, ask the
    // commands to move the entry.
    for (auto [box, side] : {std::pair{ListBox1, app::Side::films}, std::pair{ListBox2, app::Side::subtitles}}) {
        // The side is copied under its own name because a structured binding cannot be captured
        // directly before C++20.
        box->setmoves([this, side = side](int from, int before) {
            window_.move(side, static_cast<std::size_t>(from), static_cast<std::size_t>(before));
        });
        box->installEventFilter(this);
    }

    // The lists' context menu, with the key that does the same.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* byepisodeitem = PopupMenu1->addAction(qs(app::forms::menuitem1.text));
    byepisodeitem->setObjectName(qs(app::forms::menuitem1.name));
    connect(byepisodeitem, &QAction::triggered, this, [this] { byepisode(); });
    for (const app::RuleSwitch& option : app::ruleswitches()) {
        QAction* item = PopupMenu1->addAction(qs(option.item->text));
        item->setObjectName(qs(option.item->name));
        item->setCheckable(true);
        // The lambda keeps a reference to the option, so the table behind ruleswitches() must live
        // as long as the window. It listens to triggered and not toggled, since setting the ticks
        // below would raise toggled and switch the options over.
        connect(item, &QAction::triggered, this, [this, &option] { toggle(option); });
        // Kept in the order of ruleswitches(), as the ticks are matched to the options by index.
        ruleitems.push_back(item);
    }
    PopupMenu1->addSeparator();
    planitem = PopupMenu1->addAction(qs(app::forms::menuitem4.text));
    planitem->setObjectName(qs(app::forms::menuitem4.name));
    connect(planitem, &QAction::triggered, this, [this] { showplan(); });
    takeoutitem = PopupMenu1->addAction(qs(app::forms::menuitem5.text));
    takeoutitem->setObjectName(qs(app::forms::menuitem5.name));
    connect(takeoutitem, &QAction::triggered, this, [this] { window_.takeout(menuside_); });
    // The ticks show the window's options, whatever turned them on.
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this] {
        for (std::size_t k = 0; k < ruleitems.size(); ++k)
            ruleitems[k]->setChecked(window_.rules().*app::ruleswitches()[k].rule);
    });
    for (ListBox* box : {ListBox1, ListBox2}) {
        box->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(box, &QWidget::customContextMenuRequested, this, [this, box](const QPoint& at) {
            // Noted before the menu opens, because exec() returns after the chosen action has run,
            // and takeout reads the side from here.
            menuside_ = box == ListBox1 ? app::Side::films : app::Side::subtitles;
            // A list reports the position in its viewport's coordinates, not in those of its
            // frame.
            PopupMenu1->exec(box->viewport()->mapToGlobal(at));
        });
    }

    connect(Button1, &QPushButton::clicked, this, [this] { dorename(); });
    connect(Button2, &QPushButton::clicked, this, [this] { batchrename(); });
    connect(Button3, &QPushButton::clicked, this, [this] { chdirr(); });
    connect(Button4, &QPushButton::clicked, this, [this] { readdir(Button4); });
    // Only the user's edits and choices are changes; the program's own
    // setting of the text or the list raises none.
    connect(ComboBox1, &QComboBox::activated, this, [this](int index) { window_.folderpicked(index); });
    connect(ComboBox1->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) { folderedited(text); });
    // A key reaches the box's line edit either straight or through the box,
    // which hands it on without passing the line edit's filters.
    ComboBox1->installEventFilter(this);
    ComboBox1->lineEdit()->installEventFilter(this);
    // In the open drop-down an arrow key chooses the entry it moves to, as
    // the system's own combo box does; the mouse passing over one does not.
    ComboBox1->view()->installEventFilter(this);
    // The highlighted signal comes for mouse and keys alike; arrowing_, set in eventFilter(),
    // tells them apart.
    connect(ComboBox1, &QComboBox::highlighted, this, [this](int index) {
        if (!arrowing_)
            return;
        // Used up at once, so that one key press chooses at most one entry.
        arrowing_ = false;
        // Setting the index from code does not raise activated, so folderpicked() is called here
        // directly.
        ComboBox1->setCurrentIndex(index);
        window_.folderpicked(index);
    });
}

// Call this before the window is first painted, since that paint sets the start going.
void TForm1::setstart(std::u16string arg, std::u16string exedir) { window_.setstart(std::move(arg), std::move(exedir)); }

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;  // back from the taskbar: no new start
    centreonscreen(this);
    // The folder is read once the window has painted itself.
    window_.shown();
}

// A start that still waits is begun from here and not from showEvent(), which comes before
// anything is drawn. The window is the context of the queued call, so the call is dropped if the
// window is destroyed first.
void TForm1::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    // Queued, so that the painted window reaches the screen first.
    if (window_.startwaits())
        QMetaObject::invokeMethod(this, [this] { window_.startnow(); }, Qt::QueuedConnection);
}

// Translates the widget into the app layer's own sender, which knows nothing of Qt. Any other
// sender, null included, counts as the form.
void TForm1::readdir(QObject* sender) {
    app::Sender from = app::Sender::form;
    if (sender == Button3)
        from = app::Sender::button3;
    else if (sender == Button4)
        from = app::Sender::button4;
    else if (sender == ComboBox1)
        from = app::Sender::combobox;
    window_.readdir(from);
}

// A key comes here when the focused child has left it unhandled, so a control's own use of a key
// goes first.
void TForm1::keyPressEvent(QKeyEvent* event) {
    // The folder box keeps Ctrl+Z for its own text; everywhere else it
    // takes back the last renames.
    if (event->matches(QKeySequence::Undo)) {
        undo();
        return;
    }
    if (event->key() == Qt::Key_F5 && event->modifiers() == Qt::NoModifier) {
        // Button4 is passed as the sender, so F5 does just what a click on that button does.
        readdir(Button4);
        return;
    }
    if (event->key() == Qt::Key_F6 && event->modifiers() == Qt::NoModifier) {
        byepisode();
        return;
    }
    // The option's number counts from 1: 7 gives Key_F1 + 7 - 1, which is Key_F7. F5 and F6 are
    // tested before this loop and F9 after it, so an option numbered 9 would take F9 away from
    // showplan().
    for (const app::RuleSwitch& option : app::ruleswitches())
        if (event->key() == Qt::Key_F1 + option.functionkey - 1 && event->modifiers() == Qt::NoModifier) {
            toggle(option);
            return;
        }
    if (event->key() == Qt::Key_F9 && event->modifiers() == Qt::NoModifier) {
        showplan();
        return;
    }
    // Enter presses the button that has the focus, as Space does; a held
    // key's repeats press nothing.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto* b = qobject_cast<QPushButton*>(focusWidget())) {
            if (!enter_.repeated(event))
                b->click();
            // Outside the test above, so a repeat is swallowed here too and not handed on to the
            // base class.
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

// The other half of the held-key check: enter_ has to hear of releases to tell a new press from a
// repeat.
void TForm1::keyReleaseEvent(QKeyEvent* event) {
    enter_.released(event);
    QWidget::keyReleaseEvent(event);
}

// Serves two purposes. During handleevents() it sits on the whole application and holds back
// input; otherwise it watches the lists, the folder box, its line edit and its drop-down. The run
// is tested first, so none of the keys below work while one handles events.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (inrun_) {
        // While a run shows its progress the user's input goes unheard,
        // except Escape, which stops it.
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                run_.stop();
            return true;
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            return true;
        // Painting, timers and closing go through, so the window stays drawn and closeEvent() can
        // decide about the run.
        default:
            return false;
        }
    }
    if ((watched == ListBox1 || watched == ListBox2) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The modifiers are compared as a whole, so Ctrl+Alt+Up is left to the list. Returning
        // true keeps the list from moving its selection as well.
        if (key->modifiers() == Qt::AltModifier && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            window_.moveselected(watched == ListBox1 ? app::Side::films : app::Side::subtitles,
                                 key->key() == Qt::Key_Up ? -1 : 1);
            return true;
        }
    }
    if (watched == ComboBox1->view() && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            // Only for the move this key makes, if it makes one.
            arrowing_ = true;
            // The highlight comes while the key is handled, before this timer fires. At the end of
            // the list no highlight comes, and without the timer the next mouse movement would be
            // taken for the key's choice.
            QTimer::singleShot(0, this, [this] { arrowing_ = false; });
            break;
        default:
            break;
        }
    }
    if ((watched == ComboBox1 || watched == ComboBox1->lineEdit()) && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // A letter gives true; Backspace and Ctrl+V carry a control character, and arrows no text,
        // so they give false. The key itself is passed on, and folderedited() reads the flag when
        // the edit follows.
        typing_ = !text.isEmpty() && text.front().isPrint();
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    // A close refused here is not lost: the run can ask for it again through closewindow(), which
    // comes back to this handler.
    if (run_.holdsclose()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// The counts are not used; the caption alone shows the progress.
void TForm1::showprogress(std::u16string_view caption, std::size_t, std::size_t) { setWindowTitle(qs(caption)); }

void TForm1::handleevents() {
    const QScopedValueRollback guard(inrun_, true);
    // Installed on the application because keys and clicks go straight to the child widgets, where
    // the window's own handlers would see them too late or not at all. The flag is set before and
    // the filter removed after, so input is held back for just this round of events.
    qApp->installEventFilter(this);
    QCoreApplication::processEvents();
    qApp->removeEventFilter(this);
}

void TForm1::showended(std::u16string_view caption) { setWindowTitle(qs(caption)); }

void TForm1::enablecontrol(std::u16string_view name, bool enabled) {
    // Only direct children are searched, and a name that is not found is passed over.
    auto* control = findChild<QWidget*>(qs(name), Qt::FindDirectChildrenOnly);
    if (!control)
        return;
    // The focus leaves a greyed control, and comes back once it is enabled.
    QWidget* focus = focusWidget();
    // Must run before the control is disabled, as Qt then moves the focus elsewhere. Only the
    // first focus is kept: when several controls are greyed in turn, the focus may have wandered
    // to one greyed later. With the cursor in the folder box, it is the inner line edit that is
    // remembered, hence the ancestor test.
    if (!enabled && !runfocus_ && focus && (focus == control || control->isAncestorOf(focus)))
        runfocus_ = focus;
    control->setEnabled(enabled);
    // Comes after setEnabled(), since a disabled widget cannot take the focus. Enabling some other
    // control leaves the remembered one waiting.
    if (enabled && runfocus_ && (runfocus_ == control || control->isAncestorOf(runfocus_))) {
        runfocus_->setFocus();
        runfocus_ = nullptr;
    }
}

void TForm1::folderedited(const QString& text) {
    // True when a character was typed and the cursor stands behind the last one: after typing the
    // final letter of a five-letter text, both numbers are 5. Deleting, pasting or typing in the
    // middle gives false.
    const bool typedatend = typing_ && ComboBox1->lineEdit()->cursorPosition() == text.size();
    // Cleared so that an edit made without a key, such as a paste from the menu, does not inherit
    // the last key's mark.
    typing_ = false;
    window_.folderedited(us(text), typedatend);
}

namespace {

void fill(ListBox* box, const app::PairList& list) {
    QStringList items;
    items.reserve(static_cast<qsizetype>(list.items.size()));
    // The rows show the names marked; the commands rename by the entry's
    // place, with its real name.
    for (const auto& name : list.items)
        items.append(app::needsmarks(name) ? qs(app::shown(name)) : qs(name));
    box->setitems(items);
    // The index counts in the new rows, so it is set after them.
    box->setitemindex(list.selected);
}

}  // namespace

void TForm1::listsfilled(const app::PairList& films, const app::PairList& subtitles) {
    // Filling changes the selection, and without the flag window_ would be told of a choice the
    // user never made.
    const QScopedValueRollback guard(updating_, true);
    fill(ListBox1, films);
    fill(ListBox2, subtitles);
    // Ends the wait begun in listing(). Lists that come without one leave the cursor alone.
    if (busy_) {
        QGuiApplication::restoreOverrideCursor();
        busy_ = false;
    }
}

void TForm1::listing() {
    // Qt stacks override cursors. A second call before the lists arrive must not push another,
    // because listsfilled() takes off just one.
    if (!busy_)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    busy_ = true;
}

void TForm1::entriesremoved(app::Side side, std::size_t first, std::size_t count, int selected) {
    const QScopedValueRollback guard(updating_, true);
    ListBox* box = side == app::Side::films ? ListBox1 : ListBox2;
    box->deleteitems(static_cast<int>(first), static_cast<int>(count));
    // The index counts in the list as it is after the removal, so it is set last.
    box->setitemindex(selected);
}

void TForm1::entrymoved(app::Side side, std::size_t from, std::size_t to, int selected) {
    const QScopedValueRollback guard(updating_, true);
    ListBox* box = side == app::Side::films ? ListBox1 : ListBox2;
    box->moveitem(static_cast<int>(from), static_cast<int>(to));
    box->setitemindex(selected);
    // The row may have moved out of sight, as repeated Alt+Down does at the lower edge.
    box->scrollTo(box->model()->index(selected, 0));
}

void TForm1::folderlabel(std::u16string_view caption) { Label1->setText(qs(app::shown(caption))); }

void TForm1::caption(std::u16string_view text) {
    setWindowTitle(qs(text));
}

void TForm1::foldertext(std::u16string_view text) { ComboBox1->setEditText(qs(text)); }

void TForm1::folderentries(const std::vector<std::u16string>& entries) {
    // Clearing also empties the edit text, and the first entry added to an empty box becomes the
    // current one. A text that is to stay must therefore be set after this call.
    ComboBox1->clear();
    for (const auto& folder : entries)
        ComboBox1->addItem(qs(folder));
}

void TForm1::folderentryadded(std::u16string_view entry) { ComboBox1->addItem(qs(entry)); }

void TForm1::foldercompleted(int entry, std::u16string_view text, std::size_t selstart) {
    // Choosing the entry writes its text into the line edit, so it has to come before setText().
    if (ComboBox1->currentIndex() != entry)
        ComboBox1->setCurrentIndex(entry);
    QLineEdit* edit = ComboBox1->lineEdit();
    edit->setText(qs(text));
    // Selects the part that was added, so that the next character typed replaces it. With a text
    // of 8 characters and selstart 5, the last 3 are selected. selstart must not exceed the text's
    // length.
    edit->setSelection(static_cast<int>(selstart), static_cast<int>(text.size() - selstart));
}

// The same dialog serves each question, so the check box and both texts are set anew every time.
// The question carries the tick in and out.
bool TForm1::ask(app::Question& question) {
    form2_.CheckBox1->setVisible(question.checkboxvisible);
    form2_.CheckBox1->setChecked(question.checkboxticked);
    form2_.setlabeltexts({{form2_.Label1, qs(app::shown(question.label1))},
                          {form2_.Label3, qs(app::shown(question.label3))}});
    const bool yes = dialogs_.confirm(form2_) == TForm2::yes;
    // Read back whatever the answer was, so a tick made before saying no is reported too.
    question.checkboxticked = form2_.CheckBox1->isChecked();
    return yes;
}

bool TForm1::confirm(std::u16string_view text) {
    // Its names are shown() already; its own lines stay.
    if (!undoquestion_)
        undoquestion_ = new UndoQuestion(this);
    undoquestion_->setlabeltext(undoquestion_->Label1, qs(app::shown(text, true)));
    return dialogs_.confirmundo(*undoquestion_) == UndoQuestion::yes;
}

namespace {

// The dropped items that are files or folders of this machine, in the
// system's own form.
std::vector<std::u16string> localpaths(const QMimeData* mime) {
    // An empty result stands for nothing usable, and both drag handlers then leave the event
    // unaccepted.
    std::vector<std::u16string> paths;
    if (!mime || !mime->hasUrls())
        return paths;
    for (const QUrl& url : mime->urls()) {
        if (!url.isLocalFile() || url.toLocalFile().isEmpty())
            continue;
        const QString local = url.toLocalFile();
        if (local.contains(QChar::ReplacementCharacter)) {
            // A name whose bytes are not UTF-8: the bytes themselves, kept
            // as the system's names keep them.
            const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
            // The fully encoded path is plain ASCII, so toLatin1() loses nothing, and each escape
            // becomes one byte: %E9 gives the single byte 0xE9, which the decoded string could no
            // longer show.
            paths.push_back(platform::fromoutput(std::string_view(bytes.constData(), bytes.size())));
        } else {
            paths.push_back(us(QDir::toNativeSeparators(local)));
        }
    }
    return paths;
}

}  // namespace

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    // Unless the drag is accepted here, Qt sends no drop for it.
    if (!localpaths(event->mimeData()).empty())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
    const std::vector<std::u16string> paths = localpaths(event->mimeData());
    if (paths.empty())
        return;
    event->acceptProposedAction();
    window_.dropped(paths);
}

void TForm1::error(std::u16string_view text, const app::RenameFailure&) {
    dialogs_.error(this, qs(app::shown(text, true)));
}

// The view's part of the plan command; the overload without arguments starts it. The plan is
// filled in before the dialog opens, and any result but yes counts as no.
bool TForm1::showplan(const app::PlanShown& plan) {
    if (!planwindow_)
        planwindow_ = new PlanWindow(this);
    planwindow_->setplan(plan);
    return dialogs_.showplan(*planwindow_) == PlanWindow::yes;
}

std::optional<std::u16string> TForm1::pickfolder() {
    const QString chosen = dialogs_.pickfolder(this);
    // An empty path means that no folder was chosen; it becomes nullopt so that it cannot pass for
    // a folder.
    if (chosen.isEmpty())
        return std::nullopt;
    return us(chosen);
}
