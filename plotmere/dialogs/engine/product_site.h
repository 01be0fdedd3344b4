#pragma once

// The product's web site, whose help pages the program opens; the pages'
// paths are the program's, the host is ours to choose.
inline constexpr char kProductSite[] = "http://www.plotmere.com";
