/*
 * Declares the function of the panel folder nested under the lower layer.
 */
#pragma once

int Painel();
