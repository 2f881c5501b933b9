// A tiny shared library for the build's signing step to sign.
extern "C" int zrn_sign_testlib_answer() { return 42; }
