// The shared libraries are whole archives of their module; this unit only gives the target a source.
