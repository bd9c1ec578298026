#pragma once
// Bytes for the dot-matrix printer sent untouched ("raw") to its print queue through CUPS's
// `lp`. The printer's port, "LPT1", is the CUPS queue of that name; a queue named by LPDEST or
// PRINTER, which `lp` honours, goes first.

#include <QByteArray>
#include <QString>

class EsperaPrograma;

// The queue the dot-matrix printer's bytes go to. Raises Erro, in Portuguese, when no variable
// names one and the print system has no "LPT1" queue (saying how to create it), or cannot tell.
QString FilaMatricial();

// Sends the bytes to `fila`, waiting through `espera` when given. Raises Erro, in Portuguese,
// when `lp` is missing or the queue refuses the job; ProgramaInterrompido when the user gave up
// waiting.
void EnviaParaFilaImpressao(const QByteArray& bytes, const QString& nomeTrabalho, const QString& fila,
                            EsperaPrograma* espera = nullptr);
