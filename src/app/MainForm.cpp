// TFormMain: construction (FormCreate), the window's layout, settings and messages. Actions, menus
// and keys are in MainFormActions.cpp; what the session reads of the window and the redraws it
// asks for are in MainFormViews.cpp.

#include "app/MainForm.h"

#include "app/AudioOutput.h"
#include "app/ImageList.h"
#include "app/QtUserPort.h"
#include "app/Settings.h"
#include "app/SlotPlayer.h"
#include "app/SoundCheckSettings.h"
#include "app/WaveFolder.h"
#include "app/WorkFileWindow.h"
#include "convert/ImportConversion.h"
#include "formats/AtomicFile.h"
#include "speech/SpokenPlaceholder.h"
#include "views/BinVoiceFilter.h"
#include "views/BinVoiceModel.h"
#include "views/CapacityGauge.h"
#include "views/ListViewColumns.h"
#include "views/PlayListModel.h"
#include "views/WaveformStrip.h"

#include <QCloseEvent>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSettings>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <exception>

using orlamo::views::FromCore;
using orlamo::views::ToCore;

namespace {
// Where the window stands and how big it is before any remembered placement applies.
constexpr QPoint DesignedPosition(286, 244);
constexpr QSize DesignedSize(798, 534);
constexpr int LeftPaneWidth = 210;
constexpr int StatusPanelWidths[] = {100, 100, 100, 50};

QTreeWidget* MakeTree(const QString& name, const QString& accessibleName, QWidget* parent) {
    auto* tree = new QTreeWidget(parent);
    tree->setObjectName(name);
    tree->setAccessibleName(accessibleName);
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setIconSize(QSize(16, 16));
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    return tree;
}

QTreeView* MakeListView(const QString& name, const QString& accessibleName,
                        QAbstractItemModel* model, QWidget* parent) {
    auto* view = new QTreeView(parent);
    view->setObjectName(name);
    view->setAccessibleName(accessibleName);
    view->setModel(model);
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setUniformRowHeights(true);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setAllColumnsShowFocus(true);
    view->setIconSize(QSize(16, 16));
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    view->header()->setSectionsMovable(false);
    view->header()->setStretchLastSection(true);
    for (int column = 0; column < orlamo::views::ColumnCount; ++column)
        if (orlamo::views::ColumnWidth(column) > 0)
            view->setColumnWidth(column, orlamo::views::ColumnWidth(column));
    return view;
}
} // namespace

TFormMain::TFormMain(std::unique_ptr<UiSeam> seam, QWidget* parent)
    : QMainWindow(parent), SeamPtr(seam ? std::move(seam) : std::make_unique<QtUiSeam>()) {
    Player = std::make_unique<SlotPlayer>(*SeamPtr, this, [this]() -> const orlamo::PlayList* {
        return PlayList() ? &*PlayList() : nullptr;
    });
    PortPtr = std::make_unique<QtUserPort>(*SeamPtr, *this, *Player);
    SessionPtr = std::make_unique<orlamo::EditorSession>(*PortPtr, *this);
    Session().RememberedPlayListPath = [this] {
        return SettingsStore ? ToCore(SettingsStore
                                          ->value(Settings::Group + QLatin1Char('/') +
                                                  Settings::PlayListFilePath)
                                          .toString())
                             : std::string();
    };
    // Add Voice from Text speaks with espeak-ng's default voice, at 16000 Hz 16-bit.
    Session().SpeakPlaceholder = [](const std::string& text) {
        const orlamo::SpokenWave wave = orlamo::SpeakPlaceholder(
            text, orlamo::DefaultPlaceholderVoice, orlamo::DefaultPlaceholderRateIndex);
        return orlamo::PlaceholderSpeech{wave.Ok, wave.Message, wave.Bytes};
    };
    Session().ProposeConversion = orlamo::ImportConversionProposer();
    Session().ConvertWaveFile = orlamo::ImportWaveConverter();
    setObjectName(QStringLiteral("TFormMain"));
    setWindowIcon(ImageList::ApplicationIcon());
    setWindowTitle(FromCore(Session().Changes().WindowCaption()));
    BuildWidgets();
    BuildActions();
    BuildMenus();
    ConnectPanes();
    ConnectWaveform();
    ConnectSoundChecks();
    connect(Player.get(), &SlotPlayer::StateChanged, this, [this] { UpdateActions(); });
    SetAudioOutput(std::make_unique<QtAudioOutput>());
    PlaceWindow(QRect(DesignedPosition, DesignedSize));

    // FormCreate. 1: the version text and the supported-format text are the core's constants.
    // 2: the wave folder and the folder the Set Wave Path dialog starts in.
    const WaveFolderDefaults defaults = DefaultWaveFolder();
    Session().SetWaveFolderDefaults(ToCore(defaults.WaveFolder), ToCore(defaults.ChosenWavePath));
    // 3: the bin view shows, the playlist view hides, no bin is active. 4: no playlist, nothing
    // inspected, the popup has not judged any selection: the session starts so.
    PaneChanged();
    // 5: the settings, the remembered archive and the placement.
    LoadSettings();
    UpdateActions();
}

TFormMain::~TFormMain() {
    FormDestroy();
    // The views read the library and the playlist, which go before the widgets do: take the views
    // down first so that nothing repaints from them while the window is torn down.
    BinModel->Clear();
    PlayListRows->Clear();
    delete takeCentralWidget();
    // The dialogs hold the seam, which goes with the window's members.
    for (QDialog* dialog : findChildren<QDialog*>(Qt::FindDirectChildrenOnly))
        delete dialog;
}

void TFormMain::BuildWidgets() {
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("Splitter"));
    splitter->setChildrenCollapsible(false);

    // Left pane: the library and the playlist, each in its group.
    auto* leftPane = new QWidget(splitter);
    leftPane->setObjectName(QStringLiteral("ElExplorerBar"));
    auto* leftLayout = new QVBoxLayout(leftPane);
    leftLayout->setContentsMargins(4, 4, 2, 4);
    auto* libraryGroup = new QGroupBox(QStringLiteral("Library"), leftPane);
    libraryGroup->setObjectName(QStringLiteral("ElExplorerBarGroup_Library"));
    auto* libraryLayout = new QVBoxLayout(libraryGroup);
    libraryLayout->setContentsMargins(4, 4, 4, 4);
    ElTvProject = MakeTree(QStringLiteral("ElTvProject"), QStringLiteral("Library"), libraryGroup);
    libraryLayout->addWidget(ElTvProject);
    auto* playListGroup = new QGroupBox(QStringLiteral("PlayList"), leftPane);
    playListGroup->setObjectName(QStringLiteral("ElExplorerBarGroup_PlayList"));
    auto* playListLayout = new QVBoxLayout(playListGroup);
    playListLayout->setContentsMargins(4, 4, 4, 4);
    ElTree_PlayList =
        MakeTree(QStringLiteral("ElTree_PlayList"), QStringLiteral("PlayList"), playListGroup);
    ElTree_PlayList->setRootIsDecorated(false); // one node, never any children
    playListLayout->addWidget(ElTree_PlayList);
    leftLayout->addWidget(libraryGroup, 3);
    leftLayout->addWidget(playListGroup, 1);

    // Right pane: the header line over the two list views that share one place.
    auto* rightPane = new QWidget(splitter);
    auto* rightLayout = new QVBoxLayout(rightPane);
    rightLayout->setContentsMargins(2, 4, 4, 4);
    rightLayout->setSpacing(4);
    auto* headerFrame = new QFrame(rightPane);
    headerFrame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto* headerLayout = new QHBoxLayout(headerFrame);
    headerLayout->setContentsMargins(6, 3, 6, 3);
    ElPanel_Top = new QLabel(headerFrame);
    ElPanel_Top->setObjectName(QStringLiteral("ElPanel_Top"));
    ElPanel_Top->setTextFormat(Qt::PlainText);
    ElPanel_Top->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont headerFont = ElPanel_Top->font();
    headerFont.setBold(true);
    ElPanel_Top->setFont(headerFont);
    ElPanel_Top->setMinimumHeight(ElPanel_Top->fontMetrics().height() + 4);
    headerLayout->addWidget(ElPanel_Top);
    rightLayout->addWidget(headerFrame);

    BinModel = new BinVoiceModel(Library(), ImageList::Icon(ImageList::InPlayListTick), this);
    BuildBinFilter(headerLayout);
    PlayListRows = new PlayListModel(PlayList(), this);
    ListViews = new QStackedWidget(rightPane);
    ListViews->setObjectName(QStringLiteral("ListViews"));
    LView_Archive = MakeListView(QStringLiteral("LView_Archive"), QStringLiteral("Voices"),
                                 BinFilter, ListViews);
    LView_PL = MakeListView(QStringLiteral("LView_PL"), QStringLiteral("PlayList slots"),
                            PlayListRows, ListViews);
    // The playlist view's empty area has the dialog-face colour; its rows are painted by the model.
    QPalette playListPalette = LView_PL->palette();
    playListPalette.setColor(QPalette::Base, playListPalette.color(QPalette::Window));
    LView_PL->setPalette(playListPalette);
    ListViews->addWidget(LView_Archive);
    ListViews->addWidget(LView_PL);
    rightLayout->addWidget(ListViews, 1);
    rightLayout->addWidget(BuildWaveform(rightPane));

    splitter->addWidget(leftPane);
    splitter->addWidget(rightPane);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({LeftPaneWidth, DesignedSize.width() - LeftPaneWidth});
    setCentralWidget(splitter);

    QStatusBar* stbBottom = statusBar();
    stbBottom->setObjectName(QStringLiteral("stbBottom"));
    stbBottom->setSizeGripEnabled(true);
    for (int panel = 0; panel < 4; ++panel) {
        auto* label = new QLabel(stbBottom);
        label->setObjectName(QStringLiteral("stbBottom_Panel%1").arg(panel));
        label->setTextFormat(Qt::PlainText);
        label->setMinimumWidth(StatusPanelWidths[panel]);
        label->setContentsMargins(4, 0, 4, 0);
        label->setFrameShape(QFrame::StyledPanel);
        stbBottom->addWidget(label, 0);
        stbBottomPanels.append(label);
    }
    // What a command that ends without a dialog did ("Compiled ... to PATH"). It stands beside
    // the panels, so it never hides them, and takes the spare width, eliding nothing of theirs.
    StatusMessage = new QLabel(stbBottom);
    StatusMessage->setObjectName(QStringLiteral("stbBottom_Message"));
    StatusMessage->setTextFormat(Qt::PlainText);
    StatusMessage->setContentsMargins(4, 0, 4, 0);
    StatusMessage->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    stbBottom->addWidget(StatusMessage, 1);
    StatusMessageTimer = new QTimer(this);
    StatusMessageTimer->setSingleShot(true);
    connect(StatusMessageTimer, &QTimer::timeout, this, [this] { ShowStatusMessage(QString()); });
    CapacityMeter = new CapacityGauge(stbBottom);
    stbBottom->addPermanentWidget(CapacityMeter, 0);

    // Keyboard focus walks the panes left to right.
    setTabOrder(ElTvProject, ElTree_PlayList);
    setTabOrder(ElTree_PlayList, LView_Archive);
    setTabOrder(LView_Archive, LView_PL);
    EnableDragAndDrop();
}

void TFormMain::CreateDialogs() {
    Port().CreateDialogs(Session());
}

// ---- Messages and change indicators -----------------------------------------------------------

int TFormMain::ShowResMessage(int textId, int captionId, MessageButtons buttons, MessageIcon icon) {
    return ShowTextMessage(FromCore(orlamo::ResString(textId)),
                           FromCore(orlamo::ResString(captionId)), buttons, icon);
}

int TFormMain::ShowTextMessage(const QString& text, const QString& caption, MessageButtons buttons,
                               MessageIcon icon) {
    return Seam().ShowMessage(this, MessageRequest{text, caption, buttons, icon, QString()});
}

void TFormMain::ShowErrorBox(const QString& text) {
    ShowTextMessage(text, QString::fromLatin1(orlamo::ApplicationTitle), MessageButtons::Ok,
                    MessageIcon::Critical);
}

void TFormMain::RunGuarded(const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& error) {
        ShowErrorBox(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ShowErrorBox(QString());
    }
}

QString TFormMain::CurrentArchivePath() const {
    return FromCore(Session().CurrentArchivePath());
}

void TFormMain::SetArchivePath(const QString& path) {
    Session().SetArchivePath(ToCore(path));
}

bool TFormMain::LoadArchive(const QString& path) {
    return Session().LoadArchive(ToCore(path));
}

bool TFormMain::OpenArchiveFile(const QString& path) {
    return Session().OpenArchiveFile(ToCore(path));
}

QString TFormMain::CurrentPlayListPath() const {
    return FromCore(Session().CurrentPlayListPath());
}

void TFormMain::SetCurrentPlayListPath(const QString& path) {
    Session().SetCurrentPlayListPath(ToCore(path));
}

bool TFormMain::OpenPlayListFile(const QString& path) {
    return Session().OpenPlayListFile(ToCore(path));
}

QString TFormMain::WaveFolder() const {
    return FromCore(Session().WaveFolder());
}

void TFormMain::SetWaveFolder(const QString& folder) {
    Session().SetWaveFolder(ToCore(folder));
}

QString TFormMain::ChosenWavePath() const {
    return FromCore(Session().ChosenWavePath());
}

void TFormMain::SetAudioOutput(std::unique_ptr<AudioOutput> output) {
    Player->SetOutput(std::move(output));
}

bool TFormMain::Playing() const {
    return Player->Playing();
}

void TFormMain::ActTool_StopPlayingExecute() {
    Player->Stop();
}

TFormWorkFile* TFormMain::OpenWorkFileWindow(const QString& path) {
    auto* window = new TFormWorkFile(Seam(), path, this);
    if (!window->Report().Readable) {
        QStringList problems;
        for (const std::string& problem : window->Report().Problems)
            problems.append(FromCore(problem));
        delete window;
        ShowTextMessage(QStringLiteral("%1 cannot be read as a work file.\n\n%2")
                            .arg(path, problems.join(QLatin1Char('\n'))),
                        QStringLiteral("ERROR"), MessageButtons::Ok, MessageIcon::Warning);
        return nullptr;
    }
    window->show();
    return window;
}

void TFormMain::ActAbout_AboutExecute() {
    Port().ShowAbout();
}

// ---- Settings and the window's life -----------------------------------------------------------

void TFormMain::LoadSettings() {
    SettingsStore = Settings::Open();
    RecentList.Read(*SettingsStore);
    Session().SetAudioChecks(Settings::ReadSoundChecks(*SettingsStore));
    // A first run has no "Data": no archive to reopen, the designed placement.
    if (!Settings::DataExists(*SettingsStore))
        return;
    const QString archivePath =
        SettingsStore->value(Settings::Group + QLatin1Char('/') + Settings::ArchiveFilePath)
            .toString();
    RunGuarded([&] { LoadArchive(archivePath); });
    ExpandLibraryTree(false);
    ApplyPlacement();
}

void TFormMain::ApplyPlacement() {
    int left = x();
    int top = y();
    int height = this->height();
    int width = this->width();
    const std::pair<const QString&, int*> values[] = {{Settings::Left, &left},
                                                      {Settings::Top, &top},
                                                      {Settings::Height, &height},
                                                      {Settings::Width, &width}};
    bool anyRead = false;
    for (const auto& [name, target] : values) {
        const Settings::IntegerValue read = Settings::ReadInteger(*SettingsStore, name);
        if (!read.Value) {
            // The values read before the faulty one still apply; the ones after it do not.
            ShowErrorBox(read.Error);
            break;
        }
        *target = *read.Value;
        anyRead = true;
    }
    if (!anyRead)
        return;
    // A remembered size that is no size keeps the designed placement.
    if (width <= 0 || height <= 0)
        return;
    PlaceWindow(QRect(left, top, width, height));
}

void TFormMain::PlaceWindow(const QRect& placement) {
    // A placement that would not fit the screen (a smaller screen, a larger scale factor, a screen
    // that is gone) is centred on it and shrunk to fit; one that fits applies as it is. The
    // placement is the frame's position and the inside's size; the frame's edges count too,
    // once the window system has told them.
    const QMargins edges(geometry().left() - frameGeometry().left(),
                         geometry().top() - frameGeometry().top(),
                         frameGeometry().right() - geometry().right(),
                         frameGeometry().bottom() - geometry().bottom());
    const QRect frame(placement.topLeft(), placement.size().grownBy(edges));
    const QRect fitted = Settings::FitPlacement(frame);
    move(fitted.topLeft());
    resize(fitted.size().shrunkBy(edges));
}

void TFormMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The frame's edges are known once the window is shown: a window they push past the screen's
    // edge is placed again.
    if (!Shown) {
        Shown = true;
        PlaceWindow(QRect(pos(), size()));
    }
}

void TFormMain::closeEvent(QCloseEvent* event) {
    // An error inside the close request keeps the window open: closing could lose work.
    bool mayClose = false;
    RunGuarded([&] { mayClose = FormCloseQuery(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TFormMain::FormClose() {
    if (!SettingsStore)
        return;
    // A maximised or minimised window remembers where it stands when restored.
    QRect frame(pos(), size());
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) {
        const QPoint frameOffset = geometry().topLeft() - pos();
        frame = QRect(normalGeometry().topLeft() - frameOffset, normalGeometry().size());
    }
    if (!Settings::WriteValues(*SettingsStore, {{Settings::Left, frame.x()},
                                                {Settings::Top, frame.y()},
                                                {Settings::Height, frame.height()},
                                                {Settings::Width, frame.width()},
                                                {Settings::Version, Settings::VersionValue}}))
        ReportSettingsWriteFailure();
}

void TFormMain::ReportSettingsWriteFailure() {
    // Closing writes the settings twice; a file that cannot be written is reported once.
    if (SettingsFailureReported)
        return;
    SettingsFailureReported = true;
    ShowErrorBox(FromCore(orlamo::UnableToWriteMessage(ToCore(SettingsStore->fileName()))));
}

void TFormMain::FormDestroy() {
    if (Destroyed)
        return;
    Destroyed = true;
    if (!SettingsStore)
        return;
    Settings::NamedValues paths;
    if (!Session().CurrentArchivePath().empty())
        paths.append({Settings::ArchiveFilePath, CurrentArchivePath()});
    if (!Session().FileDialogs.SaveDialogPlay.empty())
        paths.append({Settings::PlayListFilePath, FromCore(Session().FileDialogs.SaveDialogPlay)});
    // One write, so that a settings file that cannot be written is reported once.
    RecentList.AddTo(paths);
    if (!Settings::WriteValues(*SettingsStore, paths))
        ReportSettingsWriteFailure();
    SettingsStore.reset();
}
