#pragma once

#include "plotmere/windows/quotes/window_registry.h"

class CQuoteSheetWnd;

// The quote sheets that quote callbacks may reach, by the id each callback
// carries.
using QuoteSheetRegistry = WindowRegistry<CQuoteSheetWnd>;
