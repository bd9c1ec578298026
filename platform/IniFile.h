#pragma once
// A Windows INI file read like the Windows profile functions and written one key at a time.
// Nothing is cached: every call opens, reads or writes, and closes the file.

#include <QString>

class TIniFile {
public:
    // `caminho` may differ from the file's name on disk in case only.
    explicit TIniFile(QString caminho);

    const QString& FileName() const { return caminho_; }

    // Section and key compared without regard to case, the first occurrence wins, blanks
    // around the value removed; a key present with an empty value reads as "" (not the
    // default); a missing or unreadable file or section reads as the default.
    QString ReadString(const QString& secao, const QString& chave, const QString& padrao) const;

    // Writes one key, leaving every other byte of the file as it was; creates a missing
    // file, section or key. Raises Erro when the file cannot be written, and then the old
    // file is intact.
    void WriteString(const QString& secao, const QString& chave, const QString& valor);

private:
    QString caminho_;
};
