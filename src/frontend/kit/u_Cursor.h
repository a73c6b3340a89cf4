// The drawn mouse cursor. One instance `Cursor`.
#pragma once

class TCursor {};

extern TCursor *Cursor;
