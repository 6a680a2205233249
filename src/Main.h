#pragma once
// The program's main: starts the stage.

class Main {
public:
    static void main();
};
