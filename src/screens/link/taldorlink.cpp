/*
 * Reads the stored link settings, falling back to each key's default when no local settings object
 * exists, and builds clients from them. TLinkProgress ties a modal, indeterminate progress window
 * to a client through OnBusyChange for as long as it lives. CheckLinkCode keeps one alive around
 * the blocking CheckCode call and sorts the outcome into Valid, Invalid or Failed. StoreLink
 * writes or deletes the code and account, and decides whether the employees' cooperation ties are
 * cleared.
 */
#include "screens/link/taldorlink.h"

#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/appglobals.h"
#include "app/localsetting.h"
#include "store/appdata.h"

const char* const CodeCheckFailedMessage = "連携コードの確認に失敗しました";
const char* const InvalidCodeMessage = "入力された内容は有効な連携コードではありません。\r\n入力内容をご確認ください。";

namespace {

std::string Setting(const TTextKey& key) {
    return LocalSetting() ? LocalSetting()->Read(key) : std::string(key.Default);
}

// Compares as QString, ignoring letter case, so "abc" and "ABC" count as the same code.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

} // namespace

// Being linked depends only on a stored account; the code is not looked at.
bool LinkEnabled() {
    return !LinkedAccount().empty();
}

std::string LinkedAccount() {
    return Setting(LocalKeys::Taldor::Account);
}

std::string LinkBaseUrl() {
    return Setting(LocalKeys::Taldor::BaseURL);
}

QString CooperationUrl() {
    return QString::fromStdString(TaldorAccountAddress(LinkBaseUrl(), LinkedAccount()));
}

std::unique_ptr<TTaldorClient> MakeLinkClient() {
    TTaldorClientOptions options;
    options.BaseUrl = LinkBaseUrl();
    options.CAFile = Setting(LocalKeys::Taldor::CAFile);
    return std::make_unique<TTaldorClient>(options);
}

// TImpl holds only a reference to the client, so the client must outlive it. The destructor clears
// OnBusyChange so the client never calls into a destroyed window.
struct TLinkProgress::TImpl {
    TTaldorClient& Client;
    QDialog Window;
    QTimer Delay;

    TImpl(QWidget* parent, TTaldorClient& client, const QString& text) : Client(client), Window(parent) {
        Window.setObjectName("LinkProgress");
        Window.setWindowTitle("Taldor");
        Window.setModal(true);
        Window.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
        auto* layout = new QVBoxLayout(&Window);
        layout->addWidget(new QLabel(text, &Window));
        auto* bar = new QProgressBar(&Window);
        // A range of 0 to 0 makes the bar a busy animation without a percentage.
        bar->setRange(0, 0);
        bar->setMinimumWidth(320);
        layout->addWidget(bar);
        auto* cancel = new QPushButton("キャンセル", &Window);
        cancel->setObjectName("ButtonCancel");
        layout->addWidget(cancel, 0, Qt::AlignRight);
        // Cancel only asks the client to stop. The window is hidden when the client then reports
        // that it is no longer busy.
        QObject::connect(cancel, &QPushButton::clicked, &Window, [this] { Client.Cancel(); });
        Delay.setSingleShot(true);
        QObject::connect(&Delay, &QTimer::timeout, &Window, [this] { Window.show(); });
        // The window appears only after 300 ms of work, so quick requests never flash it. Stopping
        // the timer drops a show that is still pending when a request ends early.
        Client.OnBusyChange = [this](bool running) {
            if (running) {
                Delay.start(300);
            } else {
                Delay.stop();
                Window.hide();
            }
        };
    }
    ~TImpl() { Client.OnBusyChange = nullptr; }
};

TLinkProgress::TLinkProgress(QWidget* parent, TTaldorClient& client, const QString& text)
    : FImpl(std::make_unique<TImpl>(parent, client, text)) {}

TLinkProgress::~TLinkProgress() = default;

TCodeCheck CheckLinkCode(QWidget* parent, const std::string& code, std::string& account, QString& message) {
    try {
        auto client = MakeLinkClient();
        // Declared after client, progress is destroyed first, so the callback is cleared while the
        // client still exists.
        const TLinkProgress progress(parent, *client, "連携コードを確認しています...");
        const TTaldorAccount reply = client->CheckCode(code);
        // An id of 0 or less, or a name IsPlainAccountName rejects, gives Invalid and leaves
        // account untouched.
        if (reply.id <= 0 || !IsPlainAccountName(reply.name)) {
            message = InvalidCodeMessage;
            return TCodeCheck::Invalid;
        }
        account = reply.name;
        return TCodeCheck::Valid;
    } catch (const std::exception& e) {
        // The address of the check carries the link code: only the first line (why) is shown.
        message = QString(CodeCheckFailedMessage) + "\r\n" + QString::fromStdString(e.what()).section("\r\n", 0, 0);
        return TCodeCheck::Failed;
    }
}

void StoreLink(TLocalSetting& settings, TAppData& data, const std::string& code, const std::string& account) {
    const std::string oldCode = settings.Read(LocalKeys::Taldor::CooperationCode);
    const std::string oldAccount = settings.Read(LocalKeys::Taldor::Account);
    // Starting true means that removing the link always clears the ties.
    bool clearTies = true;
    if (!code.empty()) {
        settings.Write(LocalKeys::Taldor::CooperationCode, code);
        settings.Write(LocalKeys::Taldor::Account, account);
        // For example, old code "abc" becoming "ABC" with the same account keeps the ties. A first
        // link, with the old code and account empty, also keeps them. An account changing from "x"
        // to "y" clears them.
        clearTies =
            (!oldCode.empty() && !SameIgnoringCase(oldCode, code)) || (!oldAccount.empty() && oldAccount != account);
    } else {
        settings.DeleteKey(LocalKeys::Taldor::CooperationCode.Section, LocalKeys::Taldor::CooperationCode.Ident);
        settings.DeleteKey(LocalKeys::Taldor::Account.Section, LocalKeys::Taldor::Account.Ident);
    }
    if (clearTies) data.ClearEmployeeCooperations();
}
