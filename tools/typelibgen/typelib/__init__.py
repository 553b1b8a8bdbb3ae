"""Reading, checking and generating C++ from type library descriptions."""
