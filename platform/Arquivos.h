#pragma once
// Whole small files (the configuration file and its per-user copy) read and replaced safely.

#include <QByteArray>
#include <QString>

#include <optional>

// The file's bytes, or nothing when it cannot be opened or read.
std::optional<QByteArray> LeArquivoInteiro(const QString& caminho);

// Writes `bytes` to a temporary file beside `caminho` and renames it over the file, so that a
// failure at any point (short write, full disk, size limit) leaves the old file as it was and
// no temporary file behind. Where the folder refuses the temporary file but the file itself
// may be written, the file is rewritten in place, checked, and its old bytes restored on a
// failure. False when the file could not be written.
bool GravaArquivoInteiro(const QString& caminho, const QByteArray& bytes);
