#pragma once
// Runs an SQL script through Firebird's isql tool. A plain database path is opened by the
// embedded engine; the fixture builder and the tests create and fill their databases this way,
// independently of the program's own data access.

#include <QString>

// Runs `script` (UTF-8; "SET NAMES UTF8;" is put in front so accented texts reach WIN1252
// columns intact). The script itself creates or connects to its database. Stops at the first
// failing statement and raises Erro with isql's message.
void ExecutaIsql(const QString& script);

// The engine configuration isql runs with: the system's (Super mode, which takes a file for
// isql alone), or the program's shared mode (platform/AmbienteFirebird.h), which reads a year
// beside a program that has it open.
enum class ModoIsql { Sistema, Programa };

// As ExecutaIsql, and returns what isql printed (UTF-8 decoded): the way tests read values
// back, typically after "SET LIST ON;".
QString ExecutaIsqlComSaida(const QString& script, ModoIsql modo = ModoIsql::Sistema);

// A quoted SQL string literal: 'it''s'.
QString LiteralSql(const QString& texto);
