// The window's commands: the actions built from the command table, the main menu and the three
// popups (entries with captions of their own that run their action), the one place that sets
// every command's enabled state from the session's rule, the Delete key of the four panes, and
// the mouse clicks on them.

#include "app/MainForm.h"

#include "app/CommandTable.h"
#include "app/ImageList.h"

#include <QAction>
#include <QDir>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTreeView>
#include <QTreeWidget>
#include <array>

namespace {
using Handler = void (TFormMain::*)();

// The execute handler of each command, at the index of its id.
// clang-format off
constexpr std::array<Handler, orlamo::CommandCount> ExecuteHandlers{
    &TFormMain::ActFile_CreateArchiveExecute,  &TFormMain::ActFile_OpenArchiveExecute,
    &TFormMain::ActFile_SaveArchiveExecute,    &TFormMain::ActFile_SaveAsArchiveExecute,
    &TFormMain::ActFile_ExitExecute,           &TFormMain::ActBin_CreateBinExecute,
    &TFormMain::ActFile_ReNameExecute,         &TFormMain::ActBin_DelBinExecute,
    &TFormMain::ActPL_CreatePlayListExecute,   &TFormMain::ActPL_OpenPlayListExecute,
    &TFormMain::ActPL_SavePlayListExecute,     &TFormMain::ActPL_SaveAsPlayListExecute,
    &TFormMain::ActFile_SaveToWrkFileExecute,  &TFormMain::ActPL_DelPlayListExecute,
    &TFormMain::ActPL_ReNameExecute,           &TFormMain::ActVoice_AddVoiceExecute,
    &TFormMain::ActVoice_EditVoiceExecute,     &TFormMain::ActVoice_DelVoiceExecute,
    &TFormMain::ActVoice_AddToPlayListExecute, &TFormMain::ActTool_PlayWavExecute,
    &TFormMain::ActPL_MoveWaveToExecute,       &TFormMain::ActOption_WavePathExecute,
    &TFormMain::ActAbout_AboutExecute,         &TFormMain::ActPL_ExportSlotMapExecute,
    &TFormMain::ActPL_CheckPlayListExecute,    &TFormMain::ActPL_PlayFromHereExecute,
    &TFormMain::ActTool_StopPlayingExecute,    &TFormMain::ActEdit_UndoExecute,
    &TFormMain::ActEdit_RedoExecute,           &TFormMain::ActVoice_AddVoiceFromTextExecute,
    &TFormMain::ActVoice_AddVoicesExecute,     &TFormMain::ActVoice_AddVoiceFolderExecute,
    &TFormMain::ActFile_ImportPromptListExecute,
};
// clang-format on

bool IsActivationKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}
} // namespace

void TFormMain::BuildActions() {
    for (const CommandInfo& info : CommandTable) {
        auto* action = new QAction(QString::fromLatin1(info.Caption), this);
        action->setObjectName(QString::fromLatin1(info.Name));
        action->setProperty("category", QString::fromLatin1(info.Category));
        if (info.Image >= 0)
            action->setIcon(ImageList::Icon(info.Image));
        if (info.Shortcut) {
            QList<QKeySequence> keys;
            for (const QString& key : QString::fromLatin1(info.Shortcut).split(QLatin1Char('|')))
                keys.append(QKeySequence(key));
            action->setShortcuts(keys);
            // Works from anywhere in the window, and only while the command is enabled.
            action->setShortcutContext(Qt::WindowShortcut);
        }
        addAction(action);
        CommandActions.append(action);
        connect(action, &QAction::triggered, this, [this, id = info.Id] { RunCommand(id); });
    }
}

QAction* TFormMain::Action(orlamo::CommandId id) const {
    return CommandActions.value(static_cast<qsizetype>(orlamo::CommandIndex(id)));
}

QAction* TFormMain::Action(const QString& name) const {
    for (QAction* action : CommandActions)
        if (action->objectName() == name)
            return action;
    return nullptr;
}

QMenu* TFormMain::BuildMenu(const MenuInfo& info, QWidget* parent) {
    auto* menu = new QMenu(parent);
    const QString menuName = QString::fromLatin1(info.Name);
    menu->setObjectName(menuName);
    for (const MenuEntryInfo& entry : info.Entries) {
        QAction* command = Action(entry.Command);
        // An entry has its own caption; it shows its command's picture, shortcut and enabled
        // state, and choosing it runs the command.
        const bool followsCommand = entry.Caption == nullptr;
        auto* item = new QAction(
            command->icon(), followsCommand ? command->text() : QString::fromLatin1(entry.Caption),
            menu);
        item->setObjectName(menuName + QLatin1Char('_') + command->objectName());
        if (!command->shortcut().isEmpty()) {
            item->setShortcuts(command->shortcuts());
            // Only while the menu itself has the keyboard; the command's own shortcut serves the
            // window.
            item->setShortcutContext(Qt::WidgetShortcut);
        }
        item->setEnabled(command->isEnabled());
        connect(command, &QAction::changed, item, [item, command, followsCommand] {
            item->setEnabled(command->isEnabled());
            if (followsCommand) {
                item->setText(command->text());
                // Only a tooltip that says more than the caption.
                const QString tip = command->toolTip();
                item->setToolTip(tip == command->text() ? QString() : tip);
            }
        });
        connect(item, &QAction::triggered, command, [command] { command->trigger(); });
        menu->addAction(item);
    }
    return menu;
}

QMenu* TFormMain::MainMenu(const QString& name) const {
    return menuBar()->findChild<QMenu*>(name);
}

void TFormMain::BuildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("ElMMenu"));
    for (const MenuInfo& info : MainMenuTable()) {
        QMenu* menu = BuildMenu(info, bar);
        // Undo's tooltip says what an undo leaves as it is.
        if (menu->objectName() == QLatin1String("ElMMenu_Edit"))
            menu->setToolTipsVisible(true);
        // The menu bar reaches each menu with Alt and its first letter.
        menu->setTitle(QLatin1Char('&') + QString::fromLatin1(info.Title));
        bar->addMenu(menu);
        if (menu->objectName() == QLatin1String("ElMMenu_File"))
            BuildRecentFilesMenu(menu);
        const bool voiceMenu = menu->objectName() == QLatin1String("ElMMenu_Voice");
        connect(menu, &QMenu::aboutToShow, this, [this, voiceMenu] {
            RunGuarded([this, voiceMenu] {
                if (voiceMenu)
                    ElPMenu_SGPopup();
                UpdateActions();
            });
        });
    }
    for (const MenuInfo& info : PopupMenuTable()) {
        QMenu* popup = BuildMenu(info, this);
        const bool listPopup = popup->objectName() == QLatin1String("ElPMenu_SG");
        connect(popup, &QMenu::aboutToShow, this, [this, listPopup] {
            RunGuarded([this, listPopup] {
                if (listPopup)
                    ElPMenu_SGPopup();
                UpdateActions();
            });
        });
        if (popup->objectName() == QLatin1String("ElPMenu_Archive"))
            ElPMenu_Archive = popup;
        else if (listPopup)
            ElPMenu_SG = popup;
        else
            ElPMenu_PlayList = popup;
    }
}

void TFormMain::ConnectPanes() {
    for (QWidget* pane :
         std::initializer_list<QWidget*>{ElTvProject, ElTree_PlayList, LView_Archive, LView_PL}) {
        pane->installEventFilter(this);
        static_cast<QAbstractItemView*>(pane)->viewport()->installEventFilter(this);
    }

    // The library tree refreshes the bin view whenever its selection changes: by keyboard at
    // once, by mouse when the button comes up (see eventFilter).
    connect(ElTvProject, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (LibraryPressed) {
            LibrarySelectionChangedInPress = true;
            return;
        }
        RunGuarded([this] { ElTvProjectClick(); });
    });
    connect(ElTree_PlayList, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!PlayListPressed)
            RunGuarded([this] { ElTree_PlayListClick(); });
    });
    connect(LView_PL, &QTreeView::clicked, this,
            [this] { RunGuarded([this] { LView_PLClick(); }); });
    for (QTreeView* view : {LView_Archive, LView_PL})
        connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this] { UpdateActions(); });

    connect(ElTvProject, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) {
                if (LibrarySelectionChangedInPress) {
                    LibrarySelectionChangedInPress = false;
                    RunGuarded([this] { ElTvProjectClick(); });
                }
                ShowPopup(ElPMenu_Archive, ElTvProject, position);
            });
    connect(
        ElTree_PlayList, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& position) { ShowPopup(ElPMenu_PlayList, ElTree_PlayList, position); });
    for (QTreeView* view : {LView_Archive, LView_PL})
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint& position) { ShowPopup(ElPMenu_SG, view, position); });
}

void TFormMain::ShowPopup(QMenu* popup, QWidget* pane, const QPoint& position) {
    auto* view = qobject_cast<QAbstractItemView*>(pane);
    const QPoint global =
        view ? view->viewport()->mapToGlobal(position) : pane->mapToGlobal(position);
    // A press that opens a popup may never see its release.
    LibraryPressed = false;
    PlayListPressed = false;
    popup->exec(global);
}

void TFormMain::RunCommand(orlamo::CommandId id) {
    // The rule decides at the moment the command would run, whatever the entry showed.
    UpdateActions();
    if (!Action(id)->isEnabled())
        return;
    RunGuarded([this, id] { (this->*ExecuteHandlers[orlamo::CommandIndex(id)])(); });
    UpdateActions();
}

void TFormMain::RunKeyCommand(std::optional<orlamo::CommandId> id) {
    if (!id)
        return;
    emit KeyCommandRun(Action(*id)->objectName());
    (this->*ExecuteHandlers[orlamo::CommandIndex(*id)])();
}

void TFormMain::UpdateActions() {
    // Called while the window is still being built, before every action exists.
    if (CommandActions.size() != static_cast<qsizetype>(orlamo::CommandCount) || !ElTvProject ||
        !ElTree_PlayList || !SessionPtr || !Player)
        return;
    const orlamo::CommandState state = Session().CurrentCommandState(Playing());
    for (const CommandInfo& info : CommandTable)
        Action(info.Id)->setEnabled(orlamo::CommandEnabled(info.Id, state));
    QAction* undo = Action(orlamo::CommandId::ActEdit_Undo);
    undo->setText(QString::fromStdString(Session().UndoText()));
    const std::string note = Session().UndoNote();
    undo->setToolTip(note.empty()
                         ? QString()
                         : undo->text() + QLatin1String(". ") + QString::fromStdString(note));
    Action(orlamo::CommandId::ActEdit_Redo)->setText(QString::fromStdString(Session().RedoText()));
}

// ---- The Delete key -----------------------------------------------------------------------------

bool TFormMain::ElTvProjectKeyDown(int key) {
    if (key != Qt::Key_Delete)
        return false;
    RunKeyCommand(Session().DeleteKeyOnLibraryTree());
    return true;
}

bool TFormMain::ElTree_PlayListKeyDown(int key) {
    if (key != Qt::Key_Delete)
        return false;
    RunKeyCommand(Session().DeleteKeyOnPlayListTree());
    return true;
}

bool TFormMain::LView_ArchiveKeyDown(int key) {
    if (key != Qt::Key_Delete)
        return false;
    RunKeyCommand(Session().DeleteKeyCommand(orlamo::VoiceList::Bin));
    return true;
}

bool TFormMain::LView_PLKeyDown(int key) {
    if (key != Qt::Key_Delete)
        return false;
    RunKeyCommand(Session().DeleteKeyCommand(orlamo::VoiceList::PlayList));
    return true;
}

bool TFormMain::eventFilter(QObject* watched, QEvent* event) {
    if (HandleDragEvent(watched, event))
        return true;
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        bool handled = false;
        RunGuarded([&] {
            if (watched == ElTvProject)
                handled = ElTvProjectKeyDown(key);
            else if (watched == ElTree_PlayList) {
                handled = ElTree_PlayListKeyDown(key);
                // Enter on the playlist tree does what a click does.
                if (!handled && IsActivationKey(key)) {
                    ElTree_PlayListClick();
                    handled = true;
                }
            } else if (watched == LView_Archive)
                handled = LView_ArchiveKeyDown(key);
            else if (watched == LView_PL) {
                handled = LView_PLKeyDown(key);
                if (!handled && IsActivationKey(key)) {
                    LView_PLClick();
                    handled = true;
                }
            }
        });
        if (handled) {
            UpdateActions();
            return true;
        }
        return QMainWindow::eventFilter(watched, event);
    }

    const bool press = event->type() == QEvent::MouseButtonPress;
    const bool release = event->type() == QEvent::MouseButtonRelease;
    if (!press && !release)
        return QMainWindow::eventFilter(watched, event);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (watched == ElTvProject->viewport()) {
        if (press) {
            LibraryPressed = true;
            LibrarySelectionChangedInPress = false;
        } else {
            const bool wasPressed = LibraryPressed;
            LibraryPressed = false;
            const bool changed = LibrarySelectionChangedInPress;
            LibrarySelectionChangedInPress = false;
            // A click refreshes whatever the selection is; a right button only when it moved it.
            if (wasPressed && (mouse->button() == Qt::LeftButton || changed))
                RunGuarded([this] { ElTvProjectClick(); });
        }
    } else if (watched == ElTree_PlayList->viewport()) {
        if (press) {
            PlayListPressed = true;
        } else {
            const bool wasPressed = PlayListPressed;
            PlayListPressed = false;
            // Any click on the playlist tree, on its node or on the blank area below it.
            if (wasPressed && mouse->button() == Qt::LeftButton)
                RunGuarded([this] { ElTree_PlayListClick(); });
        }
    } else if (watched == LView_PL->viewport() && release && mouse->button() == Qt::LeftButton &&
               !LView_PL->indexAt(mouse->position().toPoint()).isValid()) {
        // A click on a row reaches LView_PLClick through clicked(); this is the blank area.
        RunGuarded([this] { LView_PLClick(); });
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- Recent Files -------------------------------------------------------------------------------

void TFormMain::BuildRecentFilesMenu(QMenu* fileMenu) {
    RecentFilesMenu = new QMenu(QStringLiteral("Recent Files"), fileMenu);
    RecentFilesMenu->setObjectName(QStringLiteral("ElMMenu_RecentFiles"));
    // It stands above Exit (the menu's last entry), after the archive's entries.
    QAction* exit = fileMenu->actions().isEmpty() ? nullptr : fileMenu->actions().constLast();
    fileMenu->insertMenu(exit, RecentFilesMenu);
    fileMenu->insertSeparator(exit);
    connect(RecentFilesMenu, &QMenu::aboutToShow, this, [this] { FillRecentFilesMenu(); });
    FillRecentFilesMenu();
}

void TFormMain::FillRecentFilesMenu() {
    UpdateActions();
    RecentFilesMenu->clear();
    // Files that are gone are dropped from the menu.
    const QStringList paths = RecentList.Existing();
    for (const QString& path : paths) {
        const bool playList = path.endsWith(QStringLiteral(".pla"), Qt::CaseInsensitive);
        QAction* entry = RecentFilesMenu->addAction(QDir::toNativeSeparators(path));
        entry->setData(path);
        entry->setEnabled(Action(playList ? orlamo::CommandId::ActPL_OpenPlayList
                                          : orlamo::CommandId::ActFile_OpenArchive)
                              ->isEnabled());
        connect(entry, &QAction::triggered, this, [this, path] { OpenRecentFile(path); });
    }
    RecentFilesMenu->setEnabled(!paths.isEmpty());
}

void TFormMain::OpenRecentFile(const QString& path) {
    const bool playList = path.endsWith(QStringLiteral(".pla"), Qt::CaseInsensitive);
    UpdateActions();
    if (!Action(playList ? orlamo::CommandId::ActPL_OpenPlayList
                         : orlamo::CommandId::ActFile_OpenArchive)
             ->isEnabled())
        return;
    RunGuarded([&] {
        if (playList)
            OpenPlayListFile(path);
        else
            OpenArchiveFile(path);
    });
    UpdateActions();
}

void TFormMain::NoteRecentFiles() {
    // The playlist first, so that the archive it belongs to ends up above it.
    RecentList.Add(CurrentPlayListPath());
    RecentList.Add(CurrentArchivePath());
}
