/*
 * Declares the upper layer's function, which builds on the lower layer's.
 */
#pragma once

int Alta();
