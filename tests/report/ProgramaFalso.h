#pragma once
// A program of the system stood in for by a shell script, found first in PATH for the life of
// the object: what the program under test starts when it runs `nome`. The script may record
// what it got in its own folder ("$(dirname "$0")").

#include <QString>
#include <QTemporaryDir>

class ProgramaFalso {
public:
    ProgramaFalso(const QString& nome, const QString& script);
    ~ProgramaFalso();

    // A file of the script's folder.
    QString Arquivo(const QString& nome) const { return pasta_.filePath(nome); }

private:
    QTemporaryDir pasta_;
    QByteArray pathAnterior_;
};

// PATH without any folder holding `nome`, for the life of the object: the program is missing.
class ProgramaAusente {
public:
    explicit ProgramaAusente(const QString& nome);
    ~ProgramaAusente();

private:
    QByteArray pathAnterior_;
};
