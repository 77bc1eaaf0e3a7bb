#pragma once

// The base the test gun was once meant to share; it holds nothing and does nothing.
class DispararBase {};
