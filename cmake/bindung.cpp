// The program a library is linked into whole to show that everything it
// calls lies in the libraries it links (CMakeLists.txt, "A call that goes up
// a floor does not link").
int main() { return 0; }
