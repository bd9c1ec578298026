#pragma once
// Windows-1252, the character set of the configuration file and of the database's texts.

#include <QByteArray>
#include <QString>
#include <optional>

QString DecodificaWin1252(const QByteArray& bytes);

// Empty when the text holds a character that Windows-1252 cannot represent.
std::optional<QByteArray> CodificaWin1252(const QString& texto);

// The first character of `texto` that Windows-1252 cannot represent (a character outside the
// BMP whole, both its UTF-16 units); empty when it represents them all.
QString PrimeiroForaWin1252(const QString& texto);
