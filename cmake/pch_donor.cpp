// Builds a precompiled header that several programs reuse; the program itself does nothing.
int main() {
    return 0;
}
