// Aligned allocator for test data.  Every block starts 64-byte aligned, is
// then moved by a shift and a misalignment, and is registered with its owner
// in a process-wide registry that can be walked in allocation order.
#pragma once

extern int BQ_ALIGN_MAX;
extern int ALIGN_BYTES;
extern int ALIGN_MASK;
extern const int BQ_ALIGN_DEF;

void* bqMalloc(int len, int misalign, int shift, void* owner);
void* bqMalloc(void*& out, int len, int misalign, int shift);
void bqFree(void* p);
bool bqMallocInfo(void* p, int* size, void** owner);
void* bqMallocFirst(int* size, void** owner);
void* bqMallocNext(int* size, void** owner);
int bqFreeAll();

void bqSetAlignMax(int n);
int bqGetVectorShift();
void bqSetVectorShift(int shift);
int bqGetVectorAlign();
void bqSetVectorAlign(int v);
bool bqGetAlignSrc();
void bqSetAlignSrc(bool firstOnly);
bool bqGetAlignByByte();
void bqSetAlignByByte(bool byByte);
