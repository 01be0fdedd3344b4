#pragma once

// What the scripting layer attaches to a script source or field: the object's
// automation face, made when a script first asks for the object. The owner
// destroys it with itself, which is how a script still holding the face
// learns that the object has gone. Nothing here knows of the script engine.
class CScriptFace {
public:
    virtual ~CScriptFace() = default;
};
