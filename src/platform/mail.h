#pragma once
// Sending a text as a new message through the user's own mail program.

#include <QString>

namespace kelta::platform {

// Opens a new message in the user's mail program with the text as its body
// (a mailto: address; the user chooses the recipient there). False when no
// mail program could be started.
bool SendMail(const QString& subject, const QString& body);

// The mailto: address that carries subject and body, with every character
// that has a meaning in an address escaped.
QString MailtoUrl(const QString& subject, const QString& body);

} // namespace kelta::platform
