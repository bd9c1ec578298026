#pragma once
// A small filesystem of its own (tmpfs) mounted on a temporary folder, to see what a write
// does when the disk fills up or turns read-only. Mounting needs root: where the system refuses
// it, Montado() is false and the test skips, saying so.

#include <QString>
#include <QTemporaryDir>

class DiscoPequeno {
public:
    explicit DiscoPequeno(int kilobytes = 1024);
    ~DiscoPequeno();
    DiscoPequeno(const DiscoPequeno&) = delete;
    DiscoPequeno& operator=(const DiscoPequeno&) = delete;

    bool Montado() const { return montado_; }
    // The mount point, with its trailing "/".
    QString Caminho() const;
    // Fills the disk with a file of its own until about `livres` bytes are left.
    void Enche(qint64 livres);
    // Remounts the disk read-only.
    void SomenteLeitura();
    // The files in the mount point apart from the filler, hidden ones included.
    QStringList Arquivos() const;

private:
    QTemporaryDir pasta_;
    bool montado_ = false;
};

#define EXIGE_DISCO_PEQUENO(disco)                                                                   \
    if (!(disco).Montado())                                                                          \
    GTEST_SKIP() << "a small tmpfs cannot be mounted here (needs root): full-disk behaviour untested"
