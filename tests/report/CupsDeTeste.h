#pragma once
// A print system of the test's own: a CUPS daemon whose configuration, spool, logs and queues
// live in a temporary folder, listening on a free port of 127.0.0.1. For the life of the object
// the CUPS library of this process, and the programs it starts (CUPS_SERVER), talk to it and
// to nothing else. Its queues print through a backend that copies each job's bytes, as the
// printer would receive them, to a file of the folder. The system's CUPS is never touched.

#include "tests/config/VariavelAmbiente.h"

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class CupsDeTeste {
public:
    CupsDeTeste();
    ~CupsDeTeste();   // stops the daemon and points the library back where it pointed
    CupsDeTeste(const CupsDeTeste&) = delete;
    CupsDeTeste& operator=(const CupsDeTeste&) = delete;

    // Empty when the daemon runs; else why it does not: cupsd missing or not run as root (a
    // reason to skip), or a daemon that did not start (a failure of the test, already added).
    const QString& Falha() const { return falha_; }
    // "127.0.0.1:<port>", as CUPS_SERVER holds it.
    const QString& Endereco() const { return endereco_; }

    // A raw queue (no driver: the bytes go to the printer as given) that accepts jobs.
    void CriaFila(const QString& nome) const;
    // Runs one of CUPS's administration commands (lpadmin, cupsreject, cupsdisable...) on this
    // daemon; false, with its words in the test's output, when it fails.
    bool Administra(const QString& comando, const QStringList& argumentos) const;
    // The jobs the queue's printer received, in the order CUPS numbered them, once no job of
    // the queue is waiting or printing.
    QList<QByteArray> Recebidos(const QString& fila) const;
    // How many jobs the queue holds or held, whatever became of them.
    int Trabalhos(const QString& fila) const;

private:
    bool Inicia(int porta);

    VariavelAmbiente servidor_{"CUPS_SERVER"};
    QTemporaryDir pasta_;
    QProcess cupsd_;
    QString endereco_;
    QString falha_;
};
