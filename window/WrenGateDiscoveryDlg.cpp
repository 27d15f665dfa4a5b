// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "window/WrenGateDiscoveryDlg.h"

#include "rules/CommandRules.h"
#include "rules/Layout.h"
#include "rules/Messages.h"
#include "window/ApplicationFont.h"
#include "window/BrowserHandOff.h"
#include "window/CommandBinding.h"
#include "window/CommandButton.h"
#include "window/CountLabel.h"
#include "window/ErrorBoxes.h"
#include "window/HostList.h"
#include "window/HostListModel.h"
#include "window/SvgIcon.h"
#include "window/Translated.h"
#include "window/UDPServer.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <utility>

TWrenGateDiscoveryDialog::TWrenGateDiscoveryDialog(const wg::TEndpoint& requestDestination)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint) {
    CreateComponents(requestDestination);
    BindComponents();
    UDPServer->Open();
    FormCreate();
}

TWrenGateDiscoveryDialog::~TWrenGateDiscoveryDialog() {
    // The listener stops before the list it feeds is destroyed.
    UDPServer->Close();
}

void TWrenGateDiscoveryDialog::CreateComponents(const wg::TEndpoint& requestDestination) {
    setWindowTitle(QApplication::applicationDisplayName());
    setFont(ApplicationFont());

    ilWrenGate = {SvgIcon(QStringLiteral(":/wrengate/house.svg"))};

    aclCommon = new QObject(this);
    actRefresh = new QAction(Translated(wg::Texts::Refresh), aclCommon);
    actConnect = new QAction(Translated(wg::Texts::Connect), aclCommon);
    actConnect->setEnabled(false);

    const auto caption = [](wg::TControl control) {
        return Translated(wg::Describe(control).Caption);
    };
    // Made in the order they are seen, which is the order screen readers list them in.
    EntryList = new THostListModel(this);
    VTS = new THostList(EntryList, ilWrenGate, this);
    VTS->setAccessibleName(caption(wg::TControl::VTS));
    btnRefresh = new TCommandButton(SvgIcon(QStringLiteral(":/wrengate/refresh.svg")),
                                    caption(wg::TControl::btnRefresh), this);
    CountText = new TCountLabel(this);
    CountText->SetCount(VTS->CountText());
    connect(VTS, &THostList::CountChanged, CountText, &TCountLabel::SetCount);
    btnOK = new TCommandButton(SvgIcon(QStringLiteral(":/wrengate/globe.svg")),
                               caption(wg::TControl::btnOK), this);
    btnCancel = new TCommandButton(QIcon(), caption(wg::TControl::btnCancel), this);
    Parts[wg::TControl::VTS] = VTS;
    Parts[wg::TControl::btnRefresh] = btnRefresh;
    Parts[wg::TControl::CountText] = CountText;
    Parts[wg::TControl::btnOK] = btnOK;
    Parts[wg::TControl::btnCancel] = btnCancel;
    for (QPushButton* button : {btnRefresh, btnOK, btnCancel})
        // Enter presses the focused button, and only that one.
        button->setAutoDefault(true);

    UDPServer = new TUDPServer(requestDestination, THostListModel::DefaultCapacity, this);
    Browser = new TBrowserHandOff(this);

    // The components go by their design names, for tests and tools that look inside.
    for (auto [component, name] : {std::pair<QObject*, const char*>{actRefresh, "actRefresh"},
                                   {actConnect, "actConnect"},
                                   {EntryList, "EntryList"},
                                   {VTS, "VTS"},
                                   {btnRefresh, "btnRefresh"},
                                   {btnOK, "btnOK"},
                                   {btnCancel, "btnCancel"},
                                   {CountText, "CountText"},
                                   {UDPServer, "UDPServer"}})
        component->setObjectName(QLatin1String(name));
}

void TWrenGateDiscoveryDialog::BindComponents() {
    QWidget* const focusHome = Parts[wg::FocusAfterDisabling];
    BindButtonToCommand(btnRefresh, actRefresh, focusHome);
    BindButtonToCommand(btnOK, actConnect, focusHome);
    connect(actRefresh, &QAction::triggered, this,
            [this] { Guarded([this] { actRefreshExecute(); }); });
    connect(actConnect, &QAction::triggered, this,
            [this] { Guarded([this] { actConnectExecute(); }); });
    connect(VTS, &THostList::OpenRequested, this,
            [this] { Guarded([this] { actConnectExecute(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &TWrenGateDiscoveryDialog::btnCancelClick);
    connect(Browser, &TBrowserHandOff::Failed, this, &ShowOpenFailedBox);
    connect(UDPServer, &TUDPServer::AnswersLost, EntryList, &THostListModel::MarkAnswersLost);
    connect(UDPServer, &TUDPServer::RepliesReceived, this, &TWrenGateDiscoveryDialog::EntrySink);
    // The command states follow the selection when the event loop goes idle, as after every
    // batch of input, rather than on each of the many signals that can change it.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &TWrenGateDiscoveryDialog::UpdateCommandStates);

    for (std::size_t at = 1; at < wg::TabOrder.size(); ++at)
        setTabOrder(Parts[wg::TabOrder[at - 1]], Parts[wg::TabOrder[at]]);
}

template <typename THandler> void TWrenGateDiscoveryDialog::Guarded(THandler handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        ShowErrorBox(error);
    }
}

void TWrenGateDiscoveryDialog::FormCreate() {
    Guarded([this] { StartSearch(); });
}

void TWrenGateDiscoveryDialog::StartSearch() {
    EntryList->Clear();
    UDPServer->SendRequest();
}

void TWrenGateDiscoveryDialog::EntrySink(std::span<const wg::TDeviceReply> replies) {
    EntryList->Append(replies);
}

void TWrenGateDiscoveryDialog::UpdateCommandStates() {
    const QWidget* modal = QApplication::activeModalWidget();
    if (!wg::IdleUpdateRuns(isVisible(), isEnabled(), modal && modal != this))
        return;
    actConnect->setEnabled(wg::ConnectEnabled(VTS->SelectedCount()));
}

void TWrenGateDiscoveryDialog::actRefreshExecute() {
    StartSearch();
}

void TWrenGateDiscoveryDialog::actConnectExecute() {
    if (const std::optional<std::string> address = wg::AddressToOpen(VTS->FirstSelected()))
        Browser->Open(QUrl(QString::fromStdString(*address)));
}

void TWrenGateDiscoveryDialog::btnCancelClick() {
    close();
}

void TWrenGateDiscoveryDialog::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!Placed)
        PlaceAtStart();
}

void TWrenGateDiscoveryDialog::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    PlaceOnceFramed();
}

// A window manager frames the window only after it is shown, and tells no event of its own;
// the first move or activation after that places it again, once, by its outer size.
void TWrenGateDiscoveryDialog::PlaceOnceFramed() {
    if (Placed && !PlacedWithFrame && windowHandle() && !windowHandle()->frameMargins().isNull())
        PlaceAtStart();
}

void TWrenGateDiscoveryDialog::PlaceAtStart() {
    // Only a shown window is placed, and a shown window has its platform window.
    QWindow* const window = windowHandle();
    Placed = true;
    // The outer size is fixed; the client area is what the platform's frame leaves of it.
    const QMargins frame = window->frameMargins();
    PlacedWithFrame = !frame.isNull();
    const QSize outer(wg::OuterSizeAtStart.Width, wg::OuterSizeAtStart.Height);
    const QSize client = outer.shrunkBy(frame);
    setMinimumSize(client);
    resize(client);
    const QRect screen =
        (window->screen() ? window->screen() : QGuiApplication::primaryScreen())->geometry();
    const wg::TPoint place = wg::CentredOn(
        {screen.left(), screen.top(), screen.width(), screen.height()}, wg::OuterSizeAtStart);
    const QPoint centred(place.X, place.Y);
    // Placed by its client area: when the frame has just come, Qt may still believe the window
    // is where the frame position should go, and a move there would be no move at all.
    window->setPosition(centred + QPoint(frame.left(), frame.top()));
}

void TWrenGateDiscoveryDialog::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const wg::TControlPlaces places = wg::PlaceControls({width(), height()});
    const auto place = [](QWidget* control, const wg::TRect& at) {
        control->setGeometry(at.X, at.Y, at.Width, at.Height);
    };
    place(VTS, places.VTS);
    place(btnRefresh, places.btnRefresh);
    place(btnOK, places.btnOK);
    place(btnCancel, places.btnCancel);
    place(CountText, places.CountText);
}

void TWrenGateDiscoveryDialog::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        PlaceOnceFramed();
    // There is no Maximize button; refuse a maximise that the window manager asks for anyway.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized))
        QTimer::singleShot(0, this,
                           [this] { setWindowState(windowState() & ~Qt::WindowMaximized); });
}

void TWrenGateDiscoveryDialog::keyPressEvent(QKeyEvent* event) {
    // The accelerators also work as plain letters; Alt+letter is Qt's own. Keys typed into the
    // list are the list's and never come here.
    const QString typed = event->text();
    if (event->modifiers() == Qt::NoModifier && typed.size() == 1 && typed[0].isLetter()) {
        if (const std::optional<wg::TControl> target = wg::AcceleratorTarget(
                static_cast<char>(typed[0].toLatin1()), false, false, TranslatedText)) {
            static_cast<QPushButton*>(Parts[*target])->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}
