#pragma once
// Reads a fiscal-year database back through isql, connected as the program connects: user
// "KWDTAVO8" with its password and, unless told otherwise, the role "RoleName".

#include "tools/BaseExercicio.h"

#include <QString>
#include <QStringList>

enum class ComPapel { Sim, Nao };

// Runs `selects` (one or more SELECT statements whose result column is named V) and returns
// the V of every row, in order; NULL reads as "<null>". Raises Erro with isql's message when
// a statement fails.
QStringList Consulta(const BaseExercicio& base, const QString& selects, ComPapel papel = ComPapel::Sim);

// The single V of a one-row SELECT.
QString Valor(const BaseExercicio& base, const QString& select);

// Runs `instrucoes` (statements that return nothing) as the program's user with its role.
void ExecutaComoPrograma(const BaseExercicio& base, const QString& instrucoes, ComPapel papel = ComPapel::Sim);
