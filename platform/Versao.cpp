/*
 * Supplies the program's version from the PEL_VERSAO_EXE string macro set at build time.
 */
#include "platform/Versao.h"

QString VersaoPrograma() { return QStringLiteral(PEL_VERSAO_EXE); }
