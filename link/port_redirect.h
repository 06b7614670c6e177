// Points a plain COM queue at "FILE:" while the program holds its serial
// device, and gives it its own port back afterwards.
#ifndef VX318UT_PORT_REDIRECT_H
#define VX318UT_PORT_REDIRECT_H

int set_queue_port(const char *printer_name, const char *port_name);

// Both act only on PORT_COM queues.
void switch_port_to_file(void);
void restore_port(void);

#endif
