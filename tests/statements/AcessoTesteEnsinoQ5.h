#pragma once
// Lets the tests see how many temporary tables the Quadro 5 parts hold.

#include "statements/UClasseEnsinoQuadro5.h"

class AcessoTesteEnsinoQ5 {
public:
    static int TabelasTemporarias() { return TEnsinoQ5::TabelasTemporarias(); }
};
