// Linked with every object of one engine layer and only the layers below it: a symbol that a
// layer takes from a layer above it fails this link.
int main() { return 0; }
