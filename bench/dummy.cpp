// Exits at once with status 0, which main returns implicitly.
int main(){}
