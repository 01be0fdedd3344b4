/*
 * Supplies fixed script texts for tests to tokenize, damage, compile and run. They are views of
 * string literals, so they last for the whole program and can be cut into further views freely.
 * Line endings are part of the data: the raw literals have line feeds, while the levels script
 * spells out \r\n.
 */
#pragma once

#include <array>
#include <string_view>

// Scripts as users and the program write them: typical indicator scripts, and the quote
// sheet's preset column scripts exactly as the program ships them.
namespace enable::testing {

inline constexpr std::string_view kCrossoverScript = R"(Dim Fast As Object
Dim Slow As Object
Dim Out As Object

Sub Initialize()
    Set Fast = MA(10, 0, "Close")
    Set Slow = MA(30, 0)
    Set Out = GetOutputField("Signal")
    Out.PenColor = RED
    Out.DisplayType = DISPLAY_HISTOGRAM
    Out.Decimal = 2
End Sub

Sub Calculate()
    Dim f As Double, s As Double
    f = Fast.GetField("MA").GetValue(0)
    s = Slow.Value()
    If f = INVALID Or s = INVALID Then Exit Sub
    If CrossedOver(Fast, Slow, 0, 1) = 0 Then
        Out.SetValue 0, 1
    ElseIf CrossedUnder(Fast, Slow, 0, 1) = 0 Then
        Out.SetValue 0, -1
    Else
        Out.SetValue 0, 0
    End If
    SetOutputField Data("SPY", "*").GetField("Close"), "Index"
End Sub
)";

// History holds the latest closes, newest first. The shift runs from LENGTH down to 2, because
// going upwards would copy the first value into every slot. Count grows by one per valid close and
// stops at LENGTH, so Average divides by the filled slots only: on the third such bar it averages
// History(1) to History(3). The Exit Sub before Failed keeps a normal run out of the handler, and
// Resume Next goes on after the statement that failed.
inline constexpr std::string_view kMomentumScript = R"(Option Explicit
Const LENGTH = 14
Dim History(1 To LENGTH) As Double
Dim Count As Long
Dim Weekly As Object

Sub Initialize()
    Count = 0
    Set Weekly = Data("*", "-2")
    With GetField("Momentum")
        .PenStyle = PEN_DASH
        .PenColor = COLOR_IGNORE
        .UpBnd = 70: .DnBnd = 30
    End With
    Select Case INTERVAL
        Case DAILY, WEEKLY
            GetField("Momentum").Decimal = 2
        Case 1 To HOURLY
            GetField("Momentum").Decimal = 4
        Case Is < 0
        Case Else
            Debug.Print "interval "; INTERVAL
    End Select
End Sub

Function Average(ByVal n As Long) As Double
    Dim i As Long, total As Double
    If n <= 0 Then Average = INVALID: Exit Function
    For i = 1 To n
        total = total + History(i)
    Next i
    Average = total / n
End Function

Sub Calculate()
    Dim close As Double
    On Error GoTo Failed
    close = GetField("Close").GetValue(0)
    If close = INVALID Then Exit Sub
    ' shift the window by one bar
    Dim i As Integer
    For i = LENGTH To 2 Step -1
        History(i) = History(i - 1)
    Next
    History(1) = close
    If Count < LENGTH Then Count = Count + 1
    GetField("Momentum").SetValue 0, close - Average(Count)
    Exit Sub
Failed:
    Debug.Print "error at bar "; CURRENTBAR; ": "; Err.Description
    Resume Next
End Sub
)";

// Covers what the other scripts leave out: a dynamic array, For Each, a Rem comment, type
// suffixes, a line continuation and a date literal. Since + binds tighter than &, the label ends
// in UBound(Levels) + 1, which is 3. An RSI between 25 and 50 passes one level, giving "Level 1 of
// 3", 12 characters that the While loop pads to 20. With three levels n is at most 3, so the body
// of the Do loop isn't entered, and n Mod 3 turns a full count into 0.
inline constexpr std::string_view kLevelsScript =
    "Dim Levels() As Double\r\n"
    "Rem levels the RSI is compared with\r\n"
    "Sub Initialize()\r\n"
    "    ReDim Levels(0 To 2)\r\n"
    "    Levels(0) = 25: Levels(1) = 50: Levels(2) = 75\r\n"
    "End Sub\r\n"
    "\r\n"
    "Sub Calculate()\r\n"
    "    Dim v, n As Integer, label$\r\n"
    "    Dim rsi As Object: Set rsi = RSI(14, \"*,*,Close\")\r\n"
    "    For Each v In Levels\r\n"
    "        If rsi.GetField(\"RSI\").GetValue(0) > v Then n = n + 1\r\n"
    "    Next v\r\n"
    "    Do While n > 3 And Not IsEmpty(v)\r\n"
    "        n = n - 1\r\n"
    "    Loop\r\n"
    "    label$ = \"Level \" & CStr(n) & \" of \" & _\r\n"
    "             UBound(Levels) + 1\r\n"
    "    While Len(label$) < 20\r\n"
    "        label$ = label$ & \" \"\r\n"
    "    Wend\r\n"
    "    ReDim Preserve Levels(0 To UBound(Levels))\r\n"
    "    If rsi Is Nothing Then Stop\r\n"
    "    GetOutputField(\"Count\").SetValue 0, n Mod 3\r\n"
    "    If BarDate(0) >= #1/1/2020# Then GetOutputField(\"Count\").Hidden = True\r\n"
    "End Sub\r\n";

// Both procedures have just a blank line for a body, so this text also stands for a script that
// compiles to empty procedures.
inline constexpr std::string_view kDefaultScriptText =
    "Sub Initialize()\n\nEnd Sub\n\nSub Calculate()\n\nEnd Sub\n";

// The five preset column scripts of the quote sheet, byte for byte.
inline constexpr std::array<std::string_view, 5> kPresetColumnScripts = {
    "Dim SShort As Object\nDim SFloat As Object\nSub Initialize()\nSetDecimal(102)\nSet SShort = "
    "QQuenlor(\"SharesShort\",\"\")\nSet SFloat = QQuenlor(\"RealFloat\",\"\")\nEnd Sub\n\nSub "
    "Calculate()\nDim dShort As Double\nDim dFloat As Double\ndShort = SShort.Value()\ndFloat = "
    "SFloat.Value()\nIf dShort <> INVALID And dFloat <> INVALID And dFloat <> 0 "
    "Then\nSetValue((dShort/dFloat)*100)\nEnd If\nEnd Sub",
    "Dim Cur As Object\nDim Prior As Object\nSub Initialize()\nSetDecimal(2)\nSet Cur = "
    "QQuenlor(\"ShortRatio\",\"\")\nSet Prior = QQuenlor(\"PriorShortRatio\",\"\")\nEnd "
    "Sub\n\nSub Calculate()\nDim dCur As Double\nDim dPrior As Double\ndCur = "
    "Cur.Value()\ndPrior = Prior.Value()\nIf dCur <> INVALID And dPrior <> INVALID "
    "Then\nSetValue(dCur-dPrior)\nEnd If\nEnd Sub\n",
    "Dim Cur As Object\nDim Prior As Object\nSub Initialize()\nSetDecimal(0)\nSet Cur = "
    "QQuenlor(\"ShortRank\",\"\")\nSet Prior = QQuenlor(\"PriorShortRank\",\"\")\nEnd "
    "Sub\n\nSub Calculate()\nDim dCur As Double\nDim dPrior As Double\ndCur = "
    "Cur.Value()\ndPrior = Prior.Value()\nIf dCur <> INVALID And dPrior <> INVALID "
    "Then\nSetValue(dCur-dPrior)\nEnd If\nEnd Sub\n",
    "Dim Cur As Object\nDim Prior As Object\nSub Initialize()\nSetDecimal(0)\nSet Cur = "
    "QQuenlor(\"SharesShort\",\"\")\nSet Prior = QQuenlor(\"PriorSharesShort\",\"\")\nEnd "
    "Sub\n\nSub Calculate()\nDim dCur As Double\nDim dPrior As Double\ndCur = "
    "Cur.Value()\ndPrior = Prior.Value()\nIf dCur <> INVALID And dPrior <> INVALID "
    "Then\nSetValue(dCur-dPrior)\nEnd If\nEnd Sub\n",
    "Dim Cur As Object\nDim Prior As Object\nSub Initialize()\nSetDecimal(102)\nSet Cur = "
    "QQuenlor(\"SharesShort\",\"\")\nSet Prior = QQuenlor(\"PriorSharesShort\",\"\")\nEnd "
    "Sub\n\nSub Calculate()\nDim dCur As Double\nDim dPrior As Double\ndCur = "
    "Cur.Value()\ndPrior = Prior.Value()\nIf dCur <> INVALID And dPrior <> INVALID "
    "Then\nSetValue(((dCur-dPrior)/dPrior) * 100)\nEnd If\nEnd Sub\n",
};

}  // namespace enable::testing
