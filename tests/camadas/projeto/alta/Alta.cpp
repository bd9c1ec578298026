/*
 * Returns one more than Baixa, so the upper layer calls the lower.
 */
#include "alta/Alta.h"
#include "baixa/Baixa.h"

int Alta() { return Baixa() + 1; }
