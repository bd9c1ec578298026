#pragma once
// Bytes for a printer sent untouched ("raw") to the system's print queue through CUPS's `lp`:
// the queue named by LPDEST or PRINTER, else the default one. This is where the parallel port
// of the dot-matrix printer ("LPT1") leads on this system.

#include <QByteArray>
#include <QString>

// Raises Erro, in Portuguese, when `lp` is missing or the queue refuses the job.
void EnviaParaFilaImpressao(const QByteArray& bytes, const QString& nomeTrabalho);
