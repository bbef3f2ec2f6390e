#include "mapview/kartenform.h"

void TKartenForm::NavTimerTimer() {}
