#include "navigation/ais.h"

void parseais(const QByteArray&) {}
void aisaltern() {}
