#pragma once
// A temporary folder that a test uses as the program folder (and for its files), removed at
// the end of the test together with everything in it.

#include <QString>
#include <QTemporaryDir>

class PastaTemporaria {
public:
    PastaTemporaria();
    ~PastaTemporaria();

    // The folder with its trailing "/".
    QString Caminho() const;
    // Writes `bytes` to the file `nome` inside the folder and returns its path.
    QString Escreve(const QString& nome, const QByteArray& bytes) const;
    QByteArray Le(const QString& nome) const;

    // Makes this folder the program folder until the object is destroyed.
    void ComoPastaPrograma();

private:
    QTemporaryDir dir_;
    bool ehPastaPrograma_ = false;
};
