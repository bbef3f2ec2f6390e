// synopdecode: reads SYNOP/SHIP reports from standard input, one report a line
// as the weather records hold them ("YYGGi IIiii iRixhVV Nddff ..." or
// "callsign YYGGi 99LaLaLa QcLoLoLoLo iRixhVV ..."; a leading "AAXX " or
// "BBXX " is dropped), and prints the decoded values, one report a line:
//   Station=10147 h=4 VV=60 N=7 dd=25 ff=8 gust=-1 TTT=32 ... L1=1,5,30 L2=0,0,0 ...
// Missing values are -1 (codes) and -10001 (tenths). Empty lines are skipped.
#include "weather/synop.h"

#include <cstdio>
#include <iostream>
#include <string>
#include "tools/aufruf.h"

namespace {
const char* const kBenutzung = "usage: synopdecode < REPORTS\n"
                               "  decodes SYNOP/SHIP reports, one a line (AAXX/BBXX prefix optional),\n"
                               "  and prints the decoded values of each\n";
}

int main(int argc, char** argv)
{
    if (werkzeug::hilfeGefragt(argc, argv))
        return werkzeug::hilfe(kBenutzung);
    if (argc > 1)
        return werkzeug::falscherAufruf(kBenutzung);
    std::string zeile;
    while (std::getline(std::cin, zeile)) {
        if (!zeile.empty() && zeile.back() == '\r')
            zeile.pop_back();
        if (zeile.rfind("AAXX ", 0) == 0 || zeile.rfind("BBXX ", 0) == 0)
            zeile.erase(0, 5);
        if (zeile.find_first_not_of(' ') == std::string::npos)
            continue;
        const TSynopWerte w = parsesynop(QByteArray::fromStdString(zeile));
        std::string aus = "Station=" + w.Station.toStdString();
        auto feld = [&](const char* name, int32_t v) { aus += std::string(" ") + name + "=" + std::to_string(v); };
        feld("h", w.h);
        feld("VV", w.VV);
        feld("N", w.N);
        feld("dd", w.dd);
        feld("ff", w.ff);
        feld("gust", w.gust);
        feld("TTT", w.TTT);
        feld("TdTdTd", w.TdTdTd);
        feld("P0P0P0P0", w.P0P0P0P0);
        feld("PPPP", w.PPPP);
        feld("a", w.a);
        feld("ppp", w.ppp);
        feld("RRR", w.RRR);
        feld("tR", w.tR);
        feld("ww", w.ww);
        feld("W1", w.W1);
        feld("W2", w.W2);
        feld("Nh", w.Nh);
        feld("CL", w.CL);
        feld("CM", w.CM);
        feld("CH", w.CH);
        feld("TwTwTw", w.TwTwTw);
        feld("PwaPwa", w.PwaPwa);
        feld("HwaHwa", w.HwaHwa);
        feld("TxTxTx", w.TxTxTx);
        feld("TnTnTn", w.TnTnTn);
        feld("TgTg", w.TgTg);
        feld("sss", w.sss);
        for (int k = 0; k < 4; ++k) {
            const TWolkenschicht& s = w.Wolkenschicht[k];
            aus += " L" + std::to_string(k + 1) + "=" + std::to_string(s.Ns) + "," + std::to_string(s.C) + "," +
                   std::to_string(s.hshs);
        }
        std::cout << aus << '\n';
    }
    return 0;
}
