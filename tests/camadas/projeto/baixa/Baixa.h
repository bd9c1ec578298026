/*
 * Declares the lower layer's function, which the upper layer's Alta calls.
 */
#pragma once

int Baixa();
