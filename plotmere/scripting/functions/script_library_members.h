#pragma once

#include "enable/automation/class_builder.h"

// The member declarations both function libraries, the study proxy (IStudy)
// and a script column row's runner (IQuote), show alike: the indicator
// functions they inherit (script_indicator_functions.h) interleaved with the
// averages and window functions each computes its own way. P is the proxy
// class; each member resolves to P's own function.
//
// Members are numbered in the order a class declares them, and scripts and
// the type library know them by those numbers, so the shared members come in
// two runs in the order both classes always had: each class declares its own
// members before, between and after them.

// CalcMA, CalcEMA, CalcWMA, MA, Data, EMA, WMA, AccBnd, AMA, BolBnd, Donch,
// PSAR, CalcAMA, CalcStdDev and Sum, in that order.
template <class P>
enable::ClassBuilder<P>& AddMembersCalcMAToSum(enable::ClassBuilder<P>& builder) {
    using enable::Optional;
    return builder
        .template Method<&P::CalcMA>("CalcMA", {"Dest", "Src", "Length", "Offset"},
                                     "CalcMA(Dest,Src,Length,Offset)")
        .template Method<&P::CalcEMA>("CalcEMA", {"Dest", "Src", "Length", "Offset"},
                                      "CalcEMA(Dest,Src,Length,Offset)")
        .template Method<&P::CalcWMA>("CalcWMA", {"Dest", "Src", "Length", "Offset"},
                                      "CalcWMA(Dest,Src,Length,Offset)")
        .template Method<&P::MA>("MA", {"Length", "Offset", Optional("Src")},
                                 "MA(Length,Offset,[Src])")
        .template Method<&P::Data>("Data", {"Symbol", "Period"}, "Data(\"Symbol\",\"Period\")")
        .template Method<&P::EMA>("EMA", {"Length", "Offset", Optional("Src")},
                                  "EMA(Length,Offset,[Src])")
        .template Method<&P::WMA>("WMA", {"Length", "Offset", Optional("Src")},
                                  "WMA(Length,Offset,[Src])")
        .template Method<&P::AccBnd>("AccBnd", {"Length", Optional("Src")}, "AccBnd(Length,[Src])")
        .template Method<&P::AMA>("AMA", {"Length", "Fast", "Slow", Optional("Src")},
                                  "AMA(Length,Fast,Slow,[Src])")
        .template Method<&P::BolBnd>("BolBnd", {"Length", "StdDev", Optional("Src")},
                                     "BolBnd(Length,StdDev,[Src])")
        .template Method<&P::Donch>("Donch", {"Length", "Offset", Optional("Src")},
                                    "Donch(Length,Offset,[Src])")
        .template Method<&P::PSAR>("PSAR", {"Start", "Max", "Inc", Optional("Src")},
                                   "PSAR(Start,Max,Inc,[Src])")
        .template Method<&P::CalcAMA>("CalcAMA", {"Dest", "Src", "Length", "Fast", "Slow"},
                                      "CalcAMA(Dest,Src,Length,Fast,Slow)")
        .template Method<&P::CalcStdDev>("CalcStdDev", {"Src", "Offset", "Length"},
                                         "CalcStdDev(Src,Offset,Length)")
        .template Method<&P::Sum>("Sum", {"Src", "Offset", "Length"}, "Sum(Src,Offset,Length)");
}

// Quenlor, ADX, ATR, Chop, DMAOsc, EOM, DTI, ErgOsc, QMF, MACD, OBV, ROC, MOM,
// RSI, Stoch, TRIX, VFI, WPR and TSI, in that order.
template <class P>
enable::ClassBuilder<P>& AddMembersQuenlorToTSI(enable::ClassBuilder<P>& builder) {
    using enable::Optional;
    return builder
        .template Method<&P::Quenlor>("Quenlor", {"Name", Optional("Src")},
                                      "Quenlor(\"Name\",[Src])")
        .template Method<&P::ADX>("ADX", {"Length", "Smoothing", Optional("Src")},
                                  "ADX(Length,Smoothing,[Src])")
        .template Method<&P::ATR>("ATR", {"Length", "Offset", "Type", Optional("Src")},
                                  "ATR(Length,Offset,Type,[Src])")
        .template Method<&P::Chop>("Chop", {"Length", Optional("Src")}, "Chop(Length,[Src])")
        .template Method<&P::DMAOsc>("DMAOsc", {"Length", "Offset", Optional("Src")},
                                     "DMAOsc(Length,Offset,[Src])")
        .template Method<&P::EOM>("EOM", {"Smoothing", "Type", Optional("Src")},
                                  "EOM(Smoothing,Type,[Src])")
        .template Method<&P::DTI>("DTI", {"EMA1", "EMA2", "EMA3", Optional("Src")},
                                  "DTI(EMA1,EMA2,EMA3,[Src])")
        .template Method<&P::ErgOsc>("ErgOsc", {"Length1", "Length2", "Smoothing", Optional("Src")},
                                     "ErgOsc(Length1,Length2,Smoothing,[Src])")
        .template Method<&P::QMF>("QMF", {"Length", "Advanced", Optional("Src")},
                                  "QMF(Length,Advanced,[Src])")
        .template Method<&P::MACD>("MACD", {"Length1", "Length2", "Smoothing", Optional("Src")},
                                   "MACD(Length1,Length2,Smoothing,[Src])")
        .template Method<&P::OBV>("OBV", {"OnlyExpanding", Optional("Src")},
                                  "OBV(OnlyExpanding,[Src])")
        .template Method<&P::ROC>("ROC", {"Length", Optional("Src")}, "ROC(Length,[Src])")
        .template Method<&P::MOM>("MOM", {"Length", Optional("Src")}, "MOM(Length,[Src])")
        .template Method<&P::RSI>("RSI", {"Length", Optional("Src")}, "RSI(Length,[Src])")
        .template Method<&P::Stoch>("Stoch", {"LengthK", "SpeedK", "LengthD", Optional("Src")},
                                    "Stoch(LengthK,SpeedK,LengthD,[Src])")
        .template Method<&P::TRIX>("TRIX",
                                   {"Length", "UseLog", "Smoothing", "UseOffset", Optional("Src")},
                                   "TRIX(Length,UseLog,Smoothing,UseOffset,[Src])")
        .template Method<&P::VFI>("VFI",
                                  {"VFIPeriod", "Smoothing", "StdDevPeriod", "MinChngCutoff",
                                   "MaxVolCutoff", "UseSimple", Optional("Src")},
                                  "VFI(VFIPeriod,Smoothing,StdDevPeriod,MinChngCutoff,"
                                  "MaxVolCutoff,UseSimple,[Src])")
        .template Method<&P::WPR>("WPR", {"Length", "Invert", Optional("Src")},
                                  "WPR(Length,Invert,[Src])")
        .template Method<&P::TSI>("TSI", {"Length1", "Length2", "Smoothing", Optional("Src")},
                                  "TSI(Length1,Length2,Smoothing,[Src])");
}
