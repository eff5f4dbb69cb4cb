#pragma once
// The stored link with the attendance service Taldor (settings file section Taldor) and what the screens do
// with it: the client for the stored address and certificate authority, the link code check with its progress
// window, and the storing of a checked link (the employees' driver ties cleared when the account changes).

#include <QString>
#include <memory>
#include <string>

#include "link/taldorclient.h"

class QWidget;
class TAppData;
class TLocalSetting;

// The link is set up when an account is stored.
bool LinkEnabled();
std::string LinkedAccount();
// The service's base address from the settings ("" when unset).
std::string LinkBaseUrl();
// The account's address: base address + account.
QString CooperationUrl();
// A client for the stored base address and certificate authority.
std::unique_ptr<TTaldorClient> MakeLinkClient();

// While it lives, a cancellable progress window shows over the parent whenever the client's request takes longer
// than a moment; its cancel button ends the request.
class TLinkProgress {
public:
    TLinkProgress(QWidget* parent, TTaldorClient& client, const QString& text);
    ~TLinkProgress();
    TLinkProgress(const TLinkProgress&) = delete;
    TLinkProgress& operator=(const TLinkProgress&) = delete;

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};

enum class TCodeCheck { Valid, Invalid, Failed };
// Checks a link code with the service. Valid: the account name (a plain path segment) is in account.
// Failed: message tells why (never the address, which carries the code).
TCodeCheck CheckLinkCode(QWidget* parent, const std::string& code, std::string& account, QString& message);

extern const char* const CodeCheckFailedMessage;
extern const char* const InvalidCodeMessage;

// Stores a checked link (code and account) or, with an empty code, removes it. Every employee's driver tie is
// cleared when the link is removed, when the code changes other than in letter case, or when the account
// changes. The service's address and certificate authority stay.
void StoreLink(TLocalSetting& settings, TAppData& data, const std::string& code, const std::string& account);
