/*
 * Hands each tick of the map window's navigation timer to navTick.
 */
#include "mapview/kartenform.h"
#include "navigation/neuerfix.h"

void TKartenForm::NavTimerTimer()
{
    navigation::navTick(navigation::navTimer());
}
