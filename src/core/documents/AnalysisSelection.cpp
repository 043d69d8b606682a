/*
 * Tests the switch words; counting ignores bits 0x18, time at level 0x60.
 */
#include "core/documents/AnalysisSelection.h"

bool SelectsStatistics(unsigned w) { return w != 0; }
bool SelectsCounting(unsigned w) { return (w & ~0x18u) != 0; }
bool SelectsTimeAtLevel(unsigned w) { return (w & ~0x60u) != 0; }
