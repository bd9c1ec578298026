#pragma once
// What the print system (CUPS) says of its queues and of the jobs handed to them, asked through
// its library on a connection of our own that gives up after a few seconds when the print
// system does not answer. Every failure is an Erro that starts with the caller's `acao` ("Não
// foi possível ..."), says why and what to check, and ends with CUPS's own words as detail.

#include <QString>

// Whether the print system has a queue named `fila`; raises Erro when it cannot tell.
bool ExisteFila(const QString& fila, const QString& acao);

// A job that the print engine of this thread hands to `fila` through the CUPS library (Qt's
// print engine does so when its painter ends), and what became of it: the queue is asked
// before the report is drawn, so that a queue that is gone or refuses jobs is told at once,
// and again after the hand-off, which CUPS answered on this thread.
class TrabalhoNaFila {
public:
    // Raises Erro when the queue does not exist or does not accept jobs.
    TrabalhoNaFila(QString fila, QString acao);

    // After the hand-off: what the status bar tells of it, naming the queue and the job. Raises
    // Erro when CUPS refused the job or holds no new job in the queue.
    QString Confere() const;

private:
    QString fila_;
    QString acao_;
    int ultimoTrabalho_ = 0;   // the newest job of the queue before the hand-off
    bool pausada_ = false;     // the queue takes jobs but does not print them for now
};
