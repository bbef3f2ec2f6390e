#pragma once
// AIS decoding and the target table.
#include <QByteArray>

// The AIS branch of the sentence parser: a line beginning with "!" whose
// checksum has passed.
void parseais(const QByteArray& line);
// The ageing pass, once per wall-clock second.
void aisaltern();
